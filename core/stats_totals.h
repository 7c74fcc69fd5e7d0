// Focus rounds that reached their goal and the time focused, over one period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/duration.h"

namespace quillet {

struct StatsTotals {
    std::int64_t rounds = 0;
    Duration focused;

    static const StatsTotals zero;

    bool operator==(const StatsTotals&) const = default;
    std::size_t hash() const;
    // "3 rounds, 4500.000s", for logs and test failures.
    std::string toString() const;
};

inline constexpr StatsTotals StatsTotals::zero {};

} // namespace quillet

template <>
struct std::hash<quillet::StatsTotals> {
    std::size_t operator()(const quillet::StatsTotals& t) const { return t.hash(); }
};
