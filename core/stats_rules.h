// How finished focus rounds become the stats' numbers, and how long a stored
// round is kept.
#pragma once

#include "core/date_interval.h"
#include "core/day_calendar.h"
#include "core/duration.h"
#include "core/phase_ending.h"
#include "core/session_record.h"
#include "core/stats_summary.h"
#include "core/wall_date.h"

namespace quillet::StatsRules {

// Whether a record takes part in the stats at all: every ending but missed.
bool counts(const SessionRecord& record);
bool counts(PhaseEnding ending);

// One pass over records in any order: the day and week of `now` are worked
// out once, then each record adds to the periods in which it ended.
class Tally {
public:
    Tally(WallDate now, const DayCalendar& calendar);

    void add(const SessionRecord& record) { add(record.endedAt, record.goal, record.focused, record.ending); }
    void add(WallDate endedAt, Duration goal, Duration focused, PhaseEnding ending);

    const StatsSummary& summary() const { return summary_; }

private:
    DateInterval day_;
    DateInterval week_;
    StatsSummary summary_;
};

template <class Records>
StatsSummary summary(const Records& records, WallDate now, const DayCalendar& calendar)
{
    Tally tally(now, calendar);
    for (const SessionRecord& record : records)
        tally.add(record);
    return tally.summary();
}

// Stored rounds that ended strictly before this date are deleted: two
// calendar years before the start of today.
WallDate pruneCutoff(WallDate now, const DayCalendar& calendar);

} // namespace quillet::StatsRules
