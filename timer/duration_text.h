// The shared formatting of times: whole seconds shown, the clock text and
// the duration in words.
#pragma once

#include <QString>

#include <cstdint>

#include "core/duration.h"

namespace quillet {

// How a fraction of a second becomes a whole second.
enum class SecondsRounding {
    toNearestOrAwayFromZero,
    toNearestOrEven,
    up,
    down,
    towardZero,
    awayFromZero,
};

// 100 hours: the longest time any surface shows.
inline constexpr std::int64_t kLongestShownSeconds = 360000;

// Whole seconds of `duration`, 0...kLongestShownSeconds.
std::int64_t roundedSeconds(Duration duration, SecondsRounding rule);

// "25:00", "1:05", "100:00": minutes without leading zeros, two-digit
// seconds. Not localized. Negative seconds show as 0:00.
QString minutesSecondsText(std::int64_t seconds);

// "25 minutes", "1 minute, 30 seconds", "0 seconds": zero units left out,
// in the current language.
QString spokenDuration(std::int64_t seconds);

} // namespace quillet
