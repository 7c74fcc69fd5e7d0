/*
 * Splits a fixed length between two parts by their minutes, then spreads one overall progress
 * across them in order.
 */
#include "core/intro_line.h"

#include <algorithm>
#include <cmath>

namespace quillet::IntroLine {

IntroTimeline widths(long long work, long long rest)
{
    // Negative minutes would make a negative share: they count as none.
    const double w = double(std::max(work, 0LL));
    const double r = double(std::max(rest, 0LL));
    // 25 and 5 minutes give 334 * 5 / 30, about 55.7 for the break; the floor of 1 avoids dividing
    // by zero when both are 0.
    const double part = std::clamp(r * kDrawable / std::max(w + r, 1.0), kMinPart, kMaxPart);
    return {kDrawable - part, part};
}

Fill fill(const IntroTimeline& line, double progress)
{
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    const double filled = (line.focus + line.rest) * p;
    return {std::min(line.focus, filled), std::max(filled - line.focus, 0.0)};
}

} // namespace quillet::IntroLine
