// Calendars number weekdays from Sunday = 1, ISO 8601 (and Qt) from
// Monday = 1 to Sunday = 7; these convert between the two once.
#pragma once

#include "core/day_calendar.h"

namespace quillet {

struct WeekdayNumbering {
    // `isoDay` outside 1...7 counts as Monday.
    static DayCalendar::Weekday fromIso(int isoDay);
    static int toIso(DayCalendar::Weekday weekday);
};

} // namespace quillet
