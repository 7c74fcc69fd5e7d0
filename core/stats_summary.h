// Today's and this week's totals: what the stats show.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/stats_totals.h"

namespace quillet {

struct StatsSummary {
    StatsTotals today; // the calendar day that contains "now"
    StatsTotals week;  // the calendar week that contains "now"

    // What is shown before the first read.
    static const StatsSummary zero;

    bool operator==(const StatsSummary&) const = default;
    std::size_t hash() const;
    std::string toString() const;
};

inline constexpr StatsSummary StatsSummary::zero {};

} // namespace quillet

template <>
struct std::hash<quillet::StatsSummary> {
    std::size_t operator()(const quillet::StatsSummary& s) const { return s.hash(); }
};
