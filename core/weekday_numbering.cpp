/*
 * Converts weekday numbers by modular shifts.
 */
#include "core/weekday_numbering.h"

namespace quillet {

DayCalendar::Weekday WeekdayNumbering::fromIso(int isoDay)
{
    if (isoDay < 1 || isoDay > 7)
        return DayCalendar::Weekday::monday;
    // Sunday: 7 % 7 + 1 = 1.
    return DayCalendar::Weekday(isoDay % 7 + 1);
}

// Sunday: (1 + 5) % 7 + 1 = 7.
int WeekdayNumbering::toIso(DayCalendar::Weekday weekday) { return (int(weekday) + 5) % 7 + 1; }

} // namespace quillet
