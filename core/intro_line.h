// The break page's line: its two parts sized by the user's minutes, and how
// much of each is filled.
#pragma once

#include "core/intro_step.h"

namespace quillet::IntroLine {

inline constexpr double kDrawable = 334;
inline constexpr double kGap = 6;
inline constexpr double kMinPart = 16;
inline constexpr double kMaxPart = 318;

IntroTimeline widths(long long work, long long rest);

struct Fill {
    double focus = 0;
    double rest = 0;
    bool operator==(const Fill&) const = default;
};
// The gap is not counted: the focus part fills first, then the break part.
Fill fill(const IntroTimeline& line, double progress);

} // namespace quillet::IntroLine
