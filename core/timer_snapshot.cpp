/*
 * Writes a timer snapshot as JSON and reads it back in stages. decoded parses the bytes, looks at
 * the version alone, has readRecord fill the fields through Reader, and returns the snapshot only
 * if validate accepts it. Reader remembers a failure in a flag instead of stopping, so readRecord
 * reads on and asks once at the end. encoded does not check its numbers: JSON has no NaN or
 * infinity and the library writes them as null, which is what encodingFailure looks for.
 */
#include "core/timer_snapshot.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace quillet {

namespace {

using nlohmann::json;

// In seconds; the longest length or goal accepted, and the slack allowed between a saved date and
// savedAt.
constexpr double kDay = 86400.0;

// Reads keys with strict JSON types. Optional keys may be absent or null;
// a required key that is missing, or any key of the wrong type, fails.
class Reader {
public:
    explicit Reader(const json& object) : object_(object) {}

    bool failed() const { return failed_; }

    std::optional<std::int64_t> integer(const char* key, bool required)
    {
        const json* v = find(key, required);
        if (!v)
            return std::nullopt;
        // Above the signed maximum the conversion would wrap to a negative number, so
        // 9223372036854775808 fails instead.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return fail();
        // A number written with a fraction fails even when it is whole: 3 is accepted, 3.0 is not.
        if (!v->is_number_integer())
            return fail();
        return v->get<std::int64_t>();
    }

    std::optional<double> number(const char* key, bool required)
    {
        const json* v = find(key, required);
        if (!v)
            return std::nullopt;
        // Integers pass as well, so 1500 and 1500.0 read the same.
        if (!v->is_number())
            return fail();
        return v->get<double>();
    }

    std::optional<WallDate> date(const char* key, bool required)
    {
        auto seconds = number(key, required);
        return seconds ? std::optional<WallDate>(WallDate {*seconds}) : std::nullopt;
    }

    std::optional<bool> boolean(const char* key, bool required)
    {
        const json* v = find(key, required);
        if (!v)
            return std::nullopt;
        if (!v->is_boolean())
            return fail();
        return v->get<bool>();
    }

    std::optional<std::string> string(const char* key, bool required)
    {
        const json* v = find(key, required);
        if (!v)
            return std::nullopt;
        if (!v->is_string())
            return fail();
        return v->get<std::string>();
    }

    template <NamedEnum E>
    std::optional<E> named(const char* key, bool required)
    {
        auto text = string(key, required);
        if (!text)
            return std::nullopt;
        // An unknown name is a failure even for an optional key; only an absent or null one counts
        // as not given.
        auto value = fromString<E>(*text);
        if (!value)
            return fail();
        return value;
    }

private:
    // Returns a pointer into the JSON object, or null when the key is absent or null. Only a
    // required key turns that into a failure.
    const json* find(const char* key, bool required)
    {
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) {
            if (required)
                failed_ = true;
            return nullptr;
        }
        return &*it;
    }

    // Sets the flag and gives the empty value, so a reader can do both in one return.
    std::nullopt_t fail()
    {
        failed_ = true;
        return std::nullopt;
    }

    // Held by reference, so the JSON object must outlive the reader.
    const json& object_;
    bool failed_ = false;
};

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647 and keeps its sign.
int saturatedInt(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

bool finite(std::optional<double> v) { return v && std::isfinite(*v); }

// Bounds the distance on both sides. A missing date fails, and so does a NaN distance, since it
// compares false.
bool within(std::optional<WallDate> date, WallDate savedAt, double seconds)
{
    return date && std::fabs(date->secondsSince(savedAt)) <= seconds;
}

// Bounds the later side only. The finite check is needed because a date of minus infinity would
// otherwise pass.
bool notLaterThan(std::optional<WallDate> date, WallDate savedAt, double seconds)
{
    return date && std::isfinite(date->sinceReference) && date->secondsSince(savedAt) <= seconds;
}

std::vector<SessionRecord> pendingRoundsOf(const json& object)
{
    std::vector<SessionRecord> rounds;
    const auto list = object.find("pendingRounds");
    if (list == object.end() || !list->is_array())
        return rounds;
    // A round that cannot be read, or has a date that is not finite, is dropped alone; it does not
    // make the whole snapshot unreadable.
    for (const json& entry : *list) {
        auto record = SessionRecord::fromJson(entry);
        if (record && std::isfinite(record->startedAt.sinceReference) && std::isfinite(record->endedAt.sinceReference))
            rounds.push_back(std::move(record.value()));
    }
    return rounds;
}

// The record: every failure, including an unknown phase, is unreadable here.
std::optional<TimerSnapshot> readRecord(const json& object)
{
    if (!object.is_object())
        return std::nullopt;
    Reader r(object);
    TimerSnapshot s;
    // The defaults for required keys only keep the reading going: a missing one sets the reader's
    // flag, and the record is rejected below.
    s.version = saturatedInt(r.integer("version", true).value_or(0));
    s.savedAt = r.date("savedAt", true).value_or(WallDate {});
    s.round = saturatedInt(r.integer("round", true).value_or(0));
    s.status = r.named<TimerSnapshot::Status>("status", false);
    s.length = r.number("length", false);
    s.endsAt = r.date("endsAt", false);
    s.pausedElapsed = r.number("pausedElapsed", false);
    s.focusStartedAt = r.date("focusStartedAt", false);
    s.focusGoal = r.number("focusGoal", false);
    s.lastMinuteSent = r.boolean("lastMinuteSent", true).value_or(false);
    s.effectLeadSent = r.boolean("effectLeadSent", false);
    s.pauseReason = r.named<PauseReason>("pauseReason", false);
    s.awaySince = r.date("awaySince", false);
    s.pendingRounds = pendingRoundsOf(object);
    // Read as plain text because softFinish is handled apart from the names FocusPhase is looked
    // up by.
    const auto phase = r.string("phase", true);
    if (r.failed() || !phase)
        return std::nullopt;

    if (*phase == "softFinish") {
        // An earlier version's finished focus waiting to be acknowledged.
        s.phase = FocusPhase::focus;
        s.status = TimerSnapshot::Status::done;
        // The goal replaces the stored length: a goal of 1500 gives a finished focus of 1500 s.
        // Without a goal the length stays as read.
        if (s.focusGoal)
            s.length = s.focusGoal;
        // validate refuses a done snapshot that still has an end, an elapsed time or a pause, so
        // these have to go.
        s.endsAt.reset();
        s.pausedElapsed.reset();
        s.pauseReason.reset();
        s.awaySince.reset();
        s.effectLeadSent.reset();
    } else if (auto known = fromString<FocusPhase>(*phase)) {
        s.phase = *known;
    } else {
        return std::nullopt;
    }
    return s;
}

} // namespace

std::string TimerSnapshotError::describe() const
{
    switch (kind) {
    case Kind::unsupportedVersion:
        return "unsupportedVersion(" + std::to_string(version) + ")";
    case Kind::invalid:
        return "invalid(\"" + reason + "\")";
    case Kind::unreadable:
        break;
    }
    return "unreadable";
}

std::string TimerSnapshot::encoded() const
{
    json j = json::object();
    j["version"] = version;
    j["savedAt"] = savedAt.sinceReference;
    j["phase"] = std::string(toString(phase));
    j["round"] = round;
    j["lastMinuteSent"] = lastMinuteSent;
    // Empty optionals are left out rather than written as null; reading treats both alike, so they
    // come back empty.
    if (status)
        j["status"] = std::string(toString(*status));
    if (length)
        j["length"] = *length;
    if (endsAt)
        j["endsAt"] = endsAt->sinceReference;
    if (pausedElapsed)
        j["pausedElapsed"] = *pausedElapsed;
    if (focusStartedAt)
        j["focusStartedAt"] = focusStartedAt->sinceReference;
    if (focusGoal)
        j["focusGoal"] = *focusGoal;
    if (effectLeadSent)
        j["effectLeadSent"] = *effectLeadSent;
    if (pauseReason)
        j["pauseReason"] = std::string(toString(*pauseReason));
    if (awaySince)
        j["awaySince"] = awaySince->sinceReference;
    if (!pendingRounds.empty()) {
        json rounds = json::array();
        for (const SessionRecord& record : pendingRounds)
            rounds.push_back(record.toJson());
        j["pendingRounds"] = std::move(rounds);
    }
    // The default object keeps its keys sorted.
    return j.dump(2);
}

std::optional<std::string> TimerSnapshot::encodingFailure() const
{
    // Brings dates and plain numbers to one form so a single loop can test them. Empty values are
    // skipped, and the first bad one in this order is the one named.
    const std::pair<const char*, std::optional<double>> numbers[] = {
        {"savedAt", savedAt.sinceReference},
        {"length", length},
        {"endsAt", endsAt ? std::optional(endsAt->sinceReference) : std::nullopt},
        {"pausedElapsed", pausedElapsed},
        {"focusStartedAt", focusStartedAt ? std::optional(focusStartedAt->sinceReference) : std::nullopt},
        {"focusGoal", focusGoal},
        {"awaySince", awaySince ? std::optional(awaySince->sinceReference) : std::nullopt},
    };
    for (const auto& [key, value] : numbers)
        if (value && !std::isfinite(*value))
            return std::string(key) + " is not a finite number";
    for (const SessionRecord& record : pendingRounds)
        if (!std::isfinite(record.startedAt.sinceReference) || !std::isfinite(record.endedAt.sinceReference))
            return std::string("pendingRounds holds a date that is not a finite number");
    return std::nullopt;
}

Expected<TimerSnapshot, TimerSnapshotError> TimerSnapshot::decoded(const std::string& bytes)
{
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return unexpected(TimerSnapshotError::unreadable());

    // The version is judged before the other keys, so a snapshot of another version is reported as
    // such even if its remaining fields would not read. The comparison uses the full 64-bit
    // number, before readRecord clamps it.
    Reader versionOnly(j);
    const auto version = versionOnly.integer("version", true);
    if (!version)
        return unexpected(TimerSnapshotError::unreadable());
    if (*version != kCurrentVersion)
        return unexpected(TimerSnapshotError::unsupportedVersion(*version));

    auto snapshot = readRecord(j);
    if (!snapshot)
        return unexpected(TimerSnapshotError::unreadable());
    if (auto error = snapshot->validate())
        return unexpected(*error);
    return *snapshot;
}

std::optional<TimerSnapshotError> TimerSnapshot::validate() const
{
    using Error = TimerSnapshotError;
    if (version != kCurrentVersion)
        return Error::unsupportedVersion(version);
    // An idle snapshot needs nothing but the right version; its other fields are not looked at.
    if (phase == FocusPhase::idle)
        return std::nullopt;
    // Accepts lengths above 0 and up to 86,400 s; a missing or NaN length fails in finite.
    if (!finite(length) || *length <= 0 || *length > kDay)
        return Error::invalid("length");
    if (round < 1)
        return Error::invalid("round");
    if (!status)
        return Error::invalid("status");

    switch (*status) {
    case Status::running:
        // Running and paused exclude each other's field: one keeps the end date, the other the
        // time already spent. The end may lie up to a day on either side of savedAt.
        if (!endsAt || pausedElapsed || !within(endsAt, savedAt, kDay))
            return Error::invalid("running needs endsAt only");
        break;
    case Status::paused:
        if (endsAt || !finite(pausedElapsed) || *pausedElapsed < 0)
            return Error::invalid("paused needs pausedElapsed only");
        break;
    case Status::done:
        if (endsAt || pausedElapsed)
            return Error::invalid("done");
        break;
    }

    // Every save refreshes savedAt, so a pause may have begun long before it
    // (a focus paused over a weekend): the dates a pause can leave behind are
    // bounded on the later side only. Restoring clamps how far back they reach.
    if (pauseReason || awaySince) {
        if (*status != Status::paused)
            return Error::invalid("pauseReason only while paused");
        // A pause for being away must say since when. With savedAt at 100,000, awaySince may be as
        // late as 186,400 and as early as it likes; for other reasons the date is not checked.
        if (pauseReason == PauseReason::away && !notLaterThan(awaySince, savedAt, kDay))
            return Error::invalid("awaySince");
    }

    // A finished focus is exempt, so a converted softFinish passes without a goal or a start date
    // as long as it has a length.
    if (phase == FocusPhase::focus && *status != Status::done) {
        if (!finite(focusGoal) || *focusGoal <= 0 || *focusGoal > kDay)
            return Error::invalid("focusGoal");
        // A resume keeps the round's start, so a running focus too may have
        // started days before it was saved.
        if (!notLaterThan(focusStartedAt, savedAt, kDay))
            return Error::invalid("focusStartedAt");
    }
    return std::nullopt;
}

} // namespace quillet
