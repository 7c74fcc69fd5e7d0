// A span of wall-clock time, start included and end excluded.
#pragma once

#include "core/wall_date.h"

namespace quillet {

struct DateInterval {
    WallDate start;
    WallDate end;

    // Half-open: a date exactly at `end` belongs to the next interval.
    bool contains(WallDate date) const { return date >= start && date < end; }
    double seconds() const { return end.secondsSince(start); }

    bool operator==(const DateInterval&) const = default;
};

} // namespace quillet
