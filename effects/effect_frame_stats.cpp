/*
 * Folds valid frame times into a running total, count, maximum and moving average.
 */
#include "effects/effect_frame_stats.h"

#include <algorithm>

namespace quillet {

void EffectFrameStats::add(double milliseconds)
{
    // The negated range also refuses NaN.
    if (!(milliseconds > 0 && milliseconds < 1000))
        return;
    total += milliseconds;
    recent = frames == 0 ? milliseconds : recent + (milliseconds - recent) * smoothing;
    frames += 1;
    worst = std::max(worst, milliseconds);
}

} // namespace quillet
