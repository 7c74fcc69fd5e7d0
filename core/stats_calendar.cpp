/*
 * Places dates in days and weeks, with a fallback at each step so an interval always comes back: a
 * missing week becomes the day, and a missing day a fixed length from its start, or from the date
 * itself.
 */
#include "core/stats_calendar.h"

namespace quillet::StatsCalendar {

namespace {
constexpr double kDaySeconds = 86'400;

WallDate startOfDay(WallDate date, const DayCalendar& calendar) { return calendar.startOfDay(date).value_or(date); }
} // namespace

DateInterval day(WallDate containing, const DayCalendar& calendar)
{
    if (auto interval = calendar.day(containing))
        return *interval;
    const WallDate start = startOfDay(containing, calendar);
    return {start, start.plusSeconds(kDaySeconds)};
}

DateInterval week(WallDate containing, const DayCalendar& calendar)
{
    if (auto interval = calendar.week(containing))
        return *interval;
    return day(containing, calendar);
}

WallDate summaryStart(WallDate now, const DayCalendar& calendar)
{
    const WallDate weekStart = week(now, calendar).start;
    const WallDate dayStart = day(now, calendar).start;
    return dayStart < weekStart ? dayStart : weekStart;
}

WallDate dayOf(const SessionRecord& record, const DayCalendar& calendar)
{
    // A round from 23:50 to 00:15 belongs to the later day.
    return startOfDay(record.endedAt, calendar);
}

} // namespace quillet::StatsCalendar
