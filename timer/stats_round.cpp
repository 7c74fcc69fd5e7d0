/*
 * Converts between a SessionRecord and its table row, turning durations into seconds and endings
 * into names, and back.
 */
#include "timer/stats_round.h"

namespace quillet {

StatsRound StatsRound::from(const SessionRecord& r)
{
    StatsRound row;
    row.startedAt = r.startedAt;
    row.endedAt = r.endedAt;
    row.round = r.round;
    row.goalSeconds = r.goal / Duration::seconds(1);
    row.focusedSeconds = r.focused / Duration::seconds(1);
    row.ending = std::string(toString(r.ending));
    row.note = r.note;
    return row;
}

PhaseEnding StatsRound::endingFrom(const std::string& stored)
{
    return fromString<PhaseEnding>(stored).value_or(PhaseEnding::stopped);
}

SessionRecord StatsRound::record() const
{
    // A stored round of 3,000,000,000 exceeds INT32_MAX and becomes 1, where narrowing would give
    // an unrelated number. The row's id is not carried over.
    SessionRecord r;
    // Round numbers are small; one outside an int is not ours.
    r.round = round >= INT32_MIN && round <= INT32_MAX ? int(round) : 1;
    r.startedAt = startedAt;
    r.endedAt = endedAt;
    r.goal = Duration::fromSeconds(goalSeconds);
    r.focused = Duration::fromSeconds(focusedSeconds);
    r.ending = endingFrom(ending);
    r.note = note;
    return r;
}

} // namespace quillet
