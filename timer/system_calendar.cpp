#include "timer/system_calendar.h"

#include <QLocale>

#include <chrono>
#include <ctime>

namespace quillet::SystemCalendar {

namespace {

DayCalendar::Weekday firstWeekday()
{
    // Qt counts Monday as 1 and Sunday as 7.
    const int qt = int(QLocale::system().firstDayOfWeek());
    return DayCalendar::Weekday(qt % 7 + 1);
}

std::int64_t localOffset(std::int64_t unix)
{
    std::time_t t = std::time_t(unix);
    std::tm tm {};
    if (!localtime_r(&t, &tm))
        return 0;
    return tm.tm_gmtoff;
}

} // namespace

DayCalendar current()
{
    // localtime_r does not look at the zone again by itself.
    tzset();
    return {localOffset, firstWeekday()};
}

WallDate now()
{
    using namespace std::chrono;
    const auto since = duration_cast<duration<double>>(system_clock::now().time_since_epoch());
    return WallDate::fromUnix(since.count());
}

} // namespace quillet::SystemCalendar
