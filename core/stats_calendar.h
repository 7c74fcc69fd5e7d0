// Day and week boundaries of the stats, from the calendar the caller passes.
#pragma once

#include "core/date_interval.h"
#include "core/day_calendar.h"
#include "core/session_record.h"
#include "core/wall_date.h"

namespace quillet::StatsCalendar {

// The calendar day that contains `date`; a calendar that cannot place the
// date gives 86,400 s from its start of day.
DateInterval day(WallDate containing, const DayCalendar& calendar);
// The calendar week that contains `date`, or its day when the calendar has
// no week for it.
DateInterval week(WallDate containing, const DayCalendar& calendar);
// The earliest date a summary of `now` can count: the earlier of the week's
// and the day's start. The store fetches from here.
WallDate summaryStart(WallDate now, const DayCalendar& calendar);
// The start of the calendar day in which the record ended.
WallDate dayOf(const SessionRecord& record, const DayCalendar& calendar);

} // namespace quillet::StatsCalendar
