// Rounds done today and the daily target, as every timer surface shows them.
#pragma once

#include <cstdint>

namespace quillet {

struct DayProgress {
    std::int64_t done = 0;   // rounds done today
    std::int64_t target = 1; // the daily target

    bool operator==(const DayProgress&) const = default;
};

} // namespace quillet
