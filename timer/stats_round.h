// One stored focus round, as a row of the "StatsRound" table. Rows are never
// edited after insertion except for their note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/session_record.h"
#include "core/wall_date.h"

namespace quillet {

struct StatsRound {
    // Filled in for a row that lacks a value: the year 1 (Julian), as far in
    // the past as dates go in our files.
    static constexpr double kDistantPast = -63'114'076'800.0;

    std::int64_t id = 0; // the row's identity; 0 for a round not yet stored
    WallDate startedAt {kDistantPast};
    WallDate endedAt {kDistantPast};
    std::int64_t round = 1;
    double goalSeconds = 0;
    double focusedSeconds = 0;
    std::string ending = "completed"; // the case name of its PhaseEnding
    std::optional<std::string> note;

    // Durations become exact floating-point seconds, never rounded to whole ones.
    static StatsRound from(const SessionRecord& record);
    // An ending that names no case reads as stopped: a damaged value never
    // fails a read.
    SessionRecord record() const;
    static PhaseEnding endingFrom(const std::string& stored);

    // Two rounds are the same when they are the same stored row.
    bool operator==(const StatsRound& other) const { return id == other.id; }
};

} // namespace quillet
