// The calendar that day and week boundaries follow: a time zone (the offset
// of local time from UTC at each instant) and the weekday that starts a week.
// It is a plain value, so the rules that use it never ask the system; the
// caller builds it from the user's settings (or a fixed zone in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/date_interval.h"
#include "core/wall_date.h"

namespace quillet {

struct DayCalendar {
    // Numbered as weekdays usually are in calendars: Sunday is 1.
    enum class Weekday { sunday = 1, monday, tuesday, wednesday, thursday, friday, saturday };

    // Seconds that local time is ahead of UTC at a Unix instant (whole
    // seconds). Empty means UTC.
    using UtcOffset = std::function<std::int64_t(std::int64_t unixSeconds)>;

    UtcOffset utcOffset;
    Weekday firstWeekday = Weekday::monday;

    // A zone without daylight saving.
    static DayCalendar fixed(std::int64_t offsetSeconds, Weekday firstWeekday = Weekday::monday);

    std::int64_t offsetAt(std::int64_t unixSeconds) const { return utcOffset ? utcOffset(unixSeconds) : 0; }

    // None for dates the calendar cannot place (not finite, or millions of
    // years away).
    std::optional<WallDate> startOfDay(WallDate date) const;
    std::optional<DateInterval> day(WallDate date) const;
    std::optional<DateInterval> week(WallDate date) const;
    // The same local time `years` calendar years away; 29 February becomes
    // 28 February in a common year.
    std::optional<WallDate> addingYears(WallDate date, int years) const;

    // The earliest instant whose local time is at or after `localSeconds`
    // (seconds since 1970-01-01 00:00 local time). A local time skipped by a
    // clock change maps to the change itself; one that occurs twice maps to
    // its first occurrence.
    std::int64_t instantOfLocal(std::int64_t localSeconds) const;
};

} // namespace quillet
