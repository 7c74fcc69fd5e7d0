/*
 * Writes the telemetry state as one JSON text and reads it back. encoded and decoded must agree on
 * the key names and on which keys may be absent. Reading is all or nothing: a bad record in either
 * list refuses the whole text.
 */
#include "core/usage_state.h"

#include <cmath>

namespace quillet {

namespace {

// Stops at the first bad record instead of skipping it, so a list never comes back shortened. An
// empty array is a valid empty list.
std::optional<std::vector<UsageRecord>> recordsFrom(const nlohmann::json& json)
{
    if (!json.is_array())
        return std::nullopt;
    std::vector<UsageRecord> out;
    out.reserve(json.size());
    for (const auto& item : json) {
        auto record = UsageRecord::fromStored(item);
        if (!record)
            return std::nullopt;
        out.push_back(std::move(*record));
    }
    return out;
}

nlohmann::ordered_json recordsJson(const std::vector<UsageRecord>& records)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& record : records)
        out.push_back(record.stored());
    return out;
}

} // namespace

std::string UsageState::encoded() const
{
    nlohmann::ordered_json out;
    out["version"] = version;
    out["queue"] = recordsJson(queue);
    // Unset fields are left out, not written as null: decoded refuses a "lastSentAt" that is
    // present but no number.
    if (today)
        out["today"] = today->stored();
    out["lastSent"] = recordsJson(lastSent);
    if (lastSentAt)
        out["lastSentAt"] = lastSentAt->sinceReference;
    // Texts in our records are ours and valid UTF-8; replace rather than throw
    // should a hand-edited file bring in something else.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<UsageState> UsageState::decoded(const std::string& bytes, const DayCalendar& calendar)
{
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto version = json.find("version");
    const auto queue = json.find("queue");
    const auto lastSent = json.find("lastSent");
    if (version == json.end() || queue == json.end() || lastSent == json.end())
        return std::nullopt;
    // The version must be a JSON integer equal to kVersion, so both 2 and 1.0 are refused. The new
    // state keeps its default version, which is that same value.
    const auto versionNumber = usageWholeFromJson(*version);
    if (!versionNumber || *versionNumber != kVersion)
        return std::nullopt;

    UsageState state;
    auto queued = recordsFrom(*queue);
    auto sent = recordsFrom(*lastSent);
    if (!queued || !sent)
        return std::nullopt;
    state.queue = std::move(*queued);
    state.lastSent = std::move(*sent);
    if (const auto today = json.find("today"); today != json.end()) {
        state.today = DailyCounts::fromStored(*today);
        if (!state.today || !calendar.startOfDay(state.today->began))
            return std::nullopt;
    }
    if (const auto at = json.find("lastSentAt"); at != json.end()) {
        if (!at->is_number() || !std::isfinite(at->get<double>()))
            return std::nullopt;
        // The stored number is sinceReference itself, so it goes straight back in without passing
        // through Unix time.
        state.lastSentAt = WallDate {at->get<double>()};
    }
    return state;
}

} // namespace quillet
