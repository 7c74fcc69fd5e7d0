/*
 * Prints a date as UTC text by way of whole Unix seconds and their fraction.
 */
#include "core/wall_date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace quillet {

std::string WallDate::toString() const
{
    double unix = unixTime();
    if (!std::isfinite(unix))
        return "invalid date";
    // Floor, not truncation, keeps the fraction non-negative before 1970: -0.25 splits into -1 and
    // 0.75.
    std::time_t whole = static_cast<std::time_t>(std::floor(unix));
    std::tm tm {};
    gmtime_r(&whole, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%06.3fZ", tm.tm_year + 1900, tm.tm_mon + 1,
        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec + (unix - std::floor(unix)));
    return buf;
}

} // namespace quillet
