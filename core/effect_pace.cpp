/*
 * Lowers an effect's base frame rate by age, then heat, then power mode, and rates the GPU's load
 * against limits that depend on the previous rating.
 */
#include "core/effect_pace.h"

#include <algorithm>

namespace quillet {

EffectPace EffectPace::make(int base, bool isLong, bool settles, const PowerConditions& conditions, double elapsed)
{
    int fps = std::max(base, floorFps);
    if (isLong) {
        if (settles && elapsed >= settleAfter)
            fps = std::min(fps, conditions.onBattery.value_or(false) ? settledBatteryFps : settledFps);
        // The heat step starts from the settled rate, so a settled 30 becomes 20.
        if (conditions.heat != HeatState::nominal)
            fps = stepDown(fps);
    }
    if (conditions.lowPowerMode)
        fps = std::min(fps, settledFps);
    if (conditions.heat == HeatState::serious || conditions.heat == HeatState::critical)
        fps = floorFps;
    return {fps, conditions.heat == HeatState::critical};
}

int EffectPace::stepDown(int fps)
{
    for (int step : steps)
        if (fps > step)
            return step;
    return steps.back();
}

MacStrain FrameLoad::strain(MacStrain previous) const
{
    const bool wasHeavy = previous == MacStrain::heavy;
    // With no skipped frames, a GPU share of 0.5 stays heavy but does not become heavy.
    const double gpuLimit = wasHeavy ? 0.4 : 0.6;
    const double skippedLimit = wasHeavy ? 0.02 : 0.08;
    return skippedShare > skippedLimit || gpuShare > gpuLimit ? MacStrain::heavy : MacStrain::none;
}

} // namespace quillet
