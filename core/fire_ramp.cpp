/*
 * Turns a heat into a colour by picking one of the samples taken at construction, and carries
 * linear light over to the sRGB curve.
 */
#include "core/fire_ramp.h"

#include <algorithm>
#include <cmath>

#include "core/wildfire.h"

namespace quillet {

FireRamp::FireRamp(const Maker& make) : samples_(make ? make(sampleCount) : Wildfire::blackbody(sampleCount)) {}

const FireRamp& FireRamp::shared()
{
    static const FireRamp ramp;
    return ramp;
}

LookRgb FireRamp::colour(double f) const
{
    calls_.fetch_add(1, std::memory_order_relaxed);
    if (samples_.empty())
        return {};
    // Rounds down to a sample: heat 0.5 gives 127.5, so sample 127. Heat that is not finite reads
    // the first one.
    const double at = std::isfinite(f) ? std::floor(f * (sampleCount - 1)) : 0;
    const auto last = double(samples_.size() - 1);
    const auto& s = samples_[std::size_t(std::clamp(at, 0.0, last))];
    // With a gain of 2.8, a channel above about 0.357 is already full.
    const auto lift = [](double c) { return std::clamp(c * gain, 0.0, 1.0); };
    return {lift(s[0]), lift(s[1]), lift(s[2])};
}

double FireRamp::encode(double linear)
{
    const double c = std::isfinite(linear) ? std::clamp(linear, 0.0, 1.0) : 0;
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

LookRgb FireRamp::encode(const LookRgb& linear)
{
    return {encode(linear.red), encode(linear.green), encode(linear.blue)};
}

} // namespace quillet
