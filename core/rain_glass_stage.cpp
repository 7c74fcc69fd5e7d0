/*
 * Computes the three strengths from clamped ramps; the exit multiplies the entry's values, so
 * leaving halfway through the entry continues from what is on screen.
 */
#include "core/rain_glass_stage.h"

#include <algorithm>

#include "core/rain_on_glass.h"

namespace quillet {

namespace {

double smoothstep(double x)
{
    const double u = std::clamp(x, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

} // namespace

RainGlassStage RainGlassStage::at(double e, std::optional<double> leaving, bool still)
{
    e = std::max(0.0, e);
    RainGlassStage stage;
    stage.appear = RainOnGlass::easeValue(still ? RainOnGlass::Ease::easeInOut : RainOnGlass::Ease::easeOut, e / 3);
    const double f = smoothstep(4 * e);
    if (!leaving) {
        stage.rain = 1;
        stage.fade = f;
        return stage;
    }
    const double s = std::max(0.0, *leaving);
    stage.rain = 1 - smoothstep(s / kRainGoes);
    stage.appear *= stage.rain;
    // Starts only when the rain has gone and lasts half a second: 2.15 s into the exit it is at
    // half.
    stage.fade = f * (1 - smoothstep((s - kRainGoes) * 2));
    return stage;
}

} // namespace quillet
