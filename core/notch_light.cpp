/*
 * Reduces the timer's display to the values a focus line is drawn from, either snapped to whole
 * percents or exact with a glide.
 */
#include "core/notch_light.h"

#include <algorithm>
#include <cmath>

namespace quillet {

int wholePercent(double x)
{
    if (!std::isfinite(x) || !(x > 0))
        return 0;
    // Floored without a guard: 0.29 gives 28, and the next step gives 29.
    return static_cast<int>(std::floor(std::min(x, 1.0) * 100));
}

std::optional<NotchLight> NotchLight::make(
    std::optional<OutlineLook> look, bool still, const Display& display, std::optional<double> glide)
{
    if (!look)
        return std::nullopt;
    NotchLight light;
    light.look = *look;
    const double p = display.progress;
    light.step = wholePercent(p);
    // A progress that is not finite takes this branch too, with step already 0, so NaN never
    // reaches the clamp. When still, 0.376 is drawn as 0.37.
    if (still || !std::isfinite(p)) {
        light.progress = light.step / 100.0;
        light.glide = std::nullopt;
    } else {
        light.progress = std::clamp(p, 0.0, 1.0);
        light.glide = glide;
    }
    light.tone = display.tone;
    light.still = still;
    light.flows = !display.isPaused;
    return light;
}

} // namespace quillet
