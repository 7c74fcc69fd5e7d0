// The user's calendar and wall clock as the system has them right now: the
// local time zone of the C library (TZ, else /etc/localtime) and the first
// weekday of the system locale. Safe to call from any thread.
#pragma once

#include "core/day_calendar.h"
#include "core/wall_date.h"

namespace quillet::SystemCalendar {

// Reads the zone afresh, so a change of TZ or /etc/localtime is followed.
DayCalendar current();
WallDate now();

} // namespace quillet::SystemCalendar
