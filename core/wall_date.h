// A wall-clock date, kept as seconds since 2001-01-01 00:00:00 UTC, which is
// also how dates are stored in our files.
#pragma once

#include <compare>
#include <string>

#include "core/duration.h"

namespace quillet {

struct WallDate {
    // Unix time of the reference date 2001-01-01 00:00:00 UTC.
    static constexpr double kReferenceUnixTime = 978307200.0;

    double sinceReference = 0.0;

    static constexpr WallDate fromUnix(double unixSeconds) { return {unixSeconds - kReferenceUnixTime}; }
    constexpr double unixTime() const { return sinceReference + kReferenceUnixTime; }

    WallDate operator+(Duration d) const { return {sinceReference + d.toSeconds()}; }
    WallDate operator-(Duration d) const { return {sinceReference - d.toSeconds()}; }
    WallDate plusSeconds(double s) const { return {sinceReference + s}; }
    // Seconds from `earlier` to this date.
    double secondsSince(WallDate earlier) const { return sinceReference - earlier.sinceReference; }

    auto operator<=>(const WallDate&) const = default;
    bool operator==(const WallDate&) const = default;

    // ISO 8601 in UTC, for logs and test failures.
    std::string toString() const;
};

} // namespace quillet
