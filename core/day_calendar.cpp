/*
 * Finds day and week boundaries and shifts dates by years under a zone whose offset may change.
 * The public methods share one path: refuse dates that cannot be placed, add the offset to get
 * local seconds, do whole-day arithmetic there, and return to real time through instantOfLocal.
 * Boundaries are converted one by one, since a local day need not last 86,400 seconds.
 */
#include "core/day_calendar.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kHour = 3'600;
// Far beyond any date of ours, well inside the 64-bit range of seconds.
constexpr double kLimitSeconds = 1e14;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Division in C++ truncates toward zero, which would put times just before 1970 in day 0; here
    // -1 / 86,400 gives -1.
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

struct Civil {
    std::int64_t year;
    int month; // 1...12
    int day;   // 1...31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(Civil c)
{
    // Years are counted from March, so the leap day falls last and January and February belong to
    // the year before. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306; doe is 135,080, and
    // the sum 719,468 cancels to 0.
    const std::int64_t y = c.year - (c.month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (c.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + c.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

Civil civilFromDays(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = floorDiv(days, 146'097);
    const std::int64_t doe = days - era * 146'097;
    // Takes out the leap days before dividing by 365. For doe 135,080 that is (135,080 - 92 + 3 -
    // 0) / 365 = 369, undoing the example in daysFromCivil.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

bool placeable(WallDate date)
{
    // Checked before callers cast to an integer, as casting NaN or an out-of-range double is
    // undefined.
    const double unix = date.unixTime();
    return std::isfinite(unix) && std::fabs(unix) < kLimitSeconds;
}

} // namespace

DayCalendar DayCalendar::fixed(std::int64_t offsetSeconds, Weekday firstWeekday)
{
    return {[offsetSeconds](std::int64_t) { return offsetSeconds; }, firstWeekday};
}

std::int64_t DayCalendar::instantOfLocal(std::int64_t local) const
{
    // Offsets lie within -12 h...+14 h, so the instant lies within
    // local - 14 h...local + 12 h; real zones change at most once in a span
    // that short.
    const std::int64_t early = offsetAt(local - 15 * kHour);
    const std::int64_t late = offsetAt(local + 13 * kHour);
    const std::int64_t byEarly = local - early;
    const std::int64_t byLate = local - late;
    // An offset counts only if it is in force at the instant it yields. Near a change often just
    // one passes; when clocks go back both can, and the smaller instant is the first occurrence.
    const bool earlyHolds = offsetAt(byEarly) == early;
    const bool lateHolds = offsetAt(byLate) == late;
    if (earlyHolds && lateHolds)
        return std::min(byEarly, byLate);
    if (earlyHolds)
        return byEarly;
    if (lateHolds)
        return byLate;
    // Skipped by a change: the first instant whose local time is past it.
    std::int64_t lo = std::min(byEarly, byLate);
    // Say +1 h becomes +2 h at 01:00 UTC and local 02:30 is asked for. The candidates are 00:30
    // and 01:30 UTC, neither holds, and the search between them ends at 01:00 UTC, local 03:00.
    std::int64_t hi = std::max(byEarly, byLate);
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (mid + offsetAt(mid) >= local)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::optional<WallDate> DayCalendar::startOfDay(WallDate date) const
{
    if (!placeable(date))
        return std::nullopt;
    // Floor, not a plain cast, so that -0.5 belongs to second -1. At a fixed +1 h, unix -1,800 is
    // local 1,800, day 0, which starts at unix -3,600.
    const auto unix = std::int64_t(std::floor(date.unixTime()));
    const std::int64_t localDay = floorDiv(unix + offsetAt(unix), kDay);
    return WallDate::fromUnix(double(instantOfLocal(localDay * kDay)));
}

std::optional<DateInterval> DayCalendar::day(WallDate date) const
{
    if (!placeable(date))
        return std::nullopt;
    const auto unix = std::int64_t(std::floor(date.unixTime()));
    const std::int64_t localDay = floorDiv(unix + offsetAt(unix), kDay);
    // The end is the next local midnight, not start plus kDay, so a day on which clocks go forward
    // an hour spans 82,800 seconds.
    return DateInterval {WallDate::fromUnix(double(instantOfLocal(localDay * kDay))),
        WallDate::fromUnix(double(instantOfLocal((localDay + 1) * kDay)))};
}

std::optional<DateInterval> DayCalendar::week(WallDate date) const
{
    if (!placeable(date))
        return std::nullopt;
    const auto unix = std::int64_t(std::floor(date.unixTime()));
    const std::int64_t localDay = floorDiv(unix + offsetAt(unix), kDay);
    // 1970-01-01 was a Thursday; 0 is Sunday here.
    const std::int64_t weekday = floorMod(localDay + 4, 7);
    // Steps back to the week's first day. With Monday first, Thursday gives 4 - 1 = 3 days back,
    // and Sunday gives -1, which floorMod turns into 6.
    const std::int64_t first = localDay - floorMod(weekday - (int(firstWeekday) - 1), 7);
    return DateInterval {WallDate::fromUnix(double(instantOfLocal(first * kDay))),
        WallDate::fromUnix(double(instantOfLocal((first + 7) * kDay)))};
}

std::optional<WallDate> DayCalendar::addingYears(WallDate date, int years) const
{
    if (!placeable(date))
        return std::nullopt;
    const double unixExact = date.unixTime();
    const auto unix = std::int64_t(std::floor(unixExact));
    const std::int64_t local = unix + offsetAt(unix);
    const std::int64_t localDay = floorDiv(local, kDay);
    const std::int64_t timeOfDay = local - localDay * kDay;
    Civil c = civilFromDays(localDay);
    c.year += years;
    // Uses the length of the month in the new year, so it must follow the year change: 29 February
    // 2024 plus 1 year becomes the 28th, plus 4 stays the 29th.
    c.day = std::min(c.day, daysInMonth(c.year, c.month));
    const std::int64_t moved = daysFromCivil(c) * kDay + timeOfDay;
    // Puts back the fraction of a second that floor removed.
    return WallDate::fromUnix(double(instantOfLocal(moved)) + (unixExact - double(unix)));
}

} // namespace quillet
