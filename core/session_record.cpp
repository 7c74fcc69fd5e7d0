/*
 * Converts a finished round to its stored JSON form and back. Reading first proves that the
 * required keys are present, then checks each value's type and range before converting it, and
 * stops at the first problem with an error text instead of a partial record. Durations pass
 * through durationJson and durationFrom, which must agree on the order of the halves.
 */
#include "core/session_record.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace quillet {

namespace {

using nlohmann::json;

// The count of attoseconds needs more than 64 bits: 25 minutes is 1.5e21, which puts 81 in the
// high half.
json durationJson(Duration d) { return json::array({d.high64(), d.low64()}); }

std::optional<Duration> durationFrom(const json& v)
{
    // is_number_integer holds for signed and unsigned storage alike, but not for a float such as
    // 1.0.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        return std::nullopt;
    // The library may hold a non-negative integer as signed when the JSON was built in code, so
    // only a truly negative low half is refused.
    if (!v[1].is_number_unsigned() && v[1].get<std::int64_t>() < 0)
        return std::nullopt;
    // The high half is signed: a value beyond the int64 range is not ours.
    if (v[0].is_number_unsigned() && v[0].get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return Duration::fromHalves(v[0].get<std::int64_t>(), v[1].get<std::uint64_t>());
}

} // namespace

json SessionRecord::toJson() const
{
    json j = {
        {"round", round},
        {"startedAt", startedAt.sinceReference},
        {"endedAt", endedAt.sinceReference},
        {"goal", durationJson(goal)},
        {"focused", durationJson(focused)},
        {"ending", std::string(toString(ending))},
    };
    if (note)
        j["note"] = *note;
    return j;
}

Expected<SessionRecord, std::string> SessionRecord::fromJson(const json& j)
{
    if (!j.is_object())
        return unexpected(std::string("record is not an object"));
    // Treats null as missing. The pointer leads into j, so nothing is copied.
    auto required = [&](const char* key) -> const json* {
        auto it = j.find(key);
        return it == j.end() || it->is_null() ? nullptr : &*it;
    };
    // Checking all six keys here is what lets the code below dereference required(key) without a
    // test.
    for (const char* key : {"round", "startedAt", "endedAt", "goal", "focused", "ending"})
        if (!required(key))
            return unexpected("missing key " + std::string(key));

    SessionRecord r;
    const json& round = *required("round");
    // Unsigned values are compared as unsigned: read as int64 first, 2^64 - 1 would turn into -1
    // and pass for a valid round.
    const bool roundFits = round.is_number_unsigned()
        ? round.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
        : round.is_number_integer() && round.get<std::int64_t>() >= std::numeric_limits<int>::min()
            && round.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!roundFits)
        return unexpected(std::string("round is not an integer"));
    r.round = int(round.get<std::int64_t>());

    // Whole numbers are accepted as well as fractions, since get<double> converts both.
    for (auto [key, field] : {std::pair {"startedAt", &SessionRecord::startedAt}, std::pair {"endedAt", &SessionRecord::endedAt}}) {
        const json& v = *required(key);
        if (!v.is_number())
            return unexpected(std::string(key) + " is not a date");
        (r.*field).sinceReference = v.get<double>();
    }
    for (auto [key, field] : {std::pair {"goal", &SessionRecord::goal}, std::pair {"focused", &SessionRecord::focused}}) {
        auto d = durationFrom(*required(key));
        if (!d)
            return unexpected(std::string(key) + " is not a duration");
        r.*field = *d;
    }

    const json& ending = *required("ending");
    if (!ending.is_string())
        return unexpected(std::string("ending is not a string"));
    const auto text = ending.get<std::string>();
    if (text == "forced") {
        // An earlier version's name for a focus that ran to its end.
        r.ending = PhaseEnding::completed;
    } else if (auto known = fromString<PhaseEnding>(text)) {
        // Any other name must match a PhaseEnding case; an unknown one fails the whole record
        // rather than falling back to the default.
        r.ending = *known;
    } else {
        return unexpected("Unknown ending " + text);
    }

    // The note may be absent or null, and both leave it empty; only a value of another type is an
    // error.
    if (auto it = j.find("note"); it != j.end() && !it->is_null()) {
        if (!it->is_string())
            return unexpected(std::string("note is not a string"));
        r.note = it->get<std::string>();
    }
    return r;
}

} // namespace quillet
