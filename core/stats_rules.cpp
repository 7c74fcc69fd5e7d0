#include "core/stats_rules.h"

#include "core/stats_calendar.h"

namespace quillet::StatsRules {

namespace {
// 730 days, for a calendar that cannot step back two years.
constexpr double kTwoYearsOfDays = 63'072'000;

void addTo(StatsTotals& totals, Duration goal, Duration focused)
{
    totals.focused += focused;
    if (focused >= goal)
        totals.rounds += 1;
}
} // namespace

bool counts(PhaseEnding ending) { return ending != PhaseEnding::missed; }
bool counts(const SessionRecord& record) { return counts(record.ending); }

Tally::Tally(WallDate now, const DayCalendar& calendar)
    : day_(StatsCalendar::day(now, calendar)), week_(StatsCalendar::week(now, calendar))
{
}

void Tally::add(WallDate endedAt, Duration goal, Duration focused, PhaseEnding ending)
{
    if (!counts(ending))
        return;
    // A round belongs to the day and week in which it ended, wholly.
    if (day_.contains(endedAt))
        addTo(summary_.today, goal, focused);
    if (week_.contains(endedAt))
        addTo(summary_.week, goal, focused);
}

WallDate pruneCutoff(WallDate now, const DayCalendar& calendar)
{
    const WallDate dayStart = calendar.startOfDay(now).value_or(now);
    if (auto cutoff = calendar.addingYears(dayStart, -2))
        return *cutoff;
    return dayStart.plusSeconds(-kTwoYearsOfDays);
}

} // namespace quillet::StatsRules
