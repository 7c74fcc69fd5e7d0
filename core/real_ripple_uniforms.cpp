/*
 * Computes one frame's ripple values from the clock, the exit time and the tuning. make()
 * multiplies entry ramps by the exit factors, so an exit that starts during the build-up continues
 * from the current strength without a jump.
 */
#include "core/real_ripple_uniforms.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double smoothstep(double x)
{
    const double t = clamp01(x);
    return t * t * (3 - 2 * t);
}

} // namespace

double RealRippleUniforms::cornerDistance(double width, double height, double x, double y)
{
    // Takes the longer side on each axis: in 500 x 400 with the origin at (200, 0) that is 300 and
    // 400, so 500.
    return std::hypot(std::max(width - x, x), std::max(height - y, y));
}

double RealRippleUniforms::waveFactor(std::optional<double> leaving)
{
    return leaving ? 1 - smoothstep(*leaving / 2) : 1;
}

double RealRippleUniforms::pictureFactor(std::optional<double> leaving)
{
    return leaving ? 1 - smoothstep(2 * (*leaving - 2)) : 1;
}

RealRippleUniforms RealRippleUniforms::make(double width, double height, double originX, double originY,
    double time, std::optional<double> leaving, const RealRippleTuning& tuning,
    const std::optional<RealRippleMelt>& melt)
{
    RealRippleUniforms u;
    const double t = std::max(0.0, time);
    // A build-up of zero or less means fully grown at once and avoids dividing by zero.
    const double b = tuning.buildUp > 0 ? clamp01(t / tuning.buildUp) : 1;
    u.size = {float(width), float(height)};
    u.origin = {float(originX), float(originY)};
    u.time = float(t);
    u.amplitude = float(waveFactor(leaving) * smoothstep(b));
    u.strength = float(tuning.strength);
    u.waveSize = float(tuning.waveSize);
    // With a corner distance of 500 the reach grows from 260 to 860, past the farthest corner.
    u.reach = float(260 + 1.2 * b * cornerDistance(width, height, originX, originY));
    // The picture fades in over the first quarter second, apart from the slower wave build-up.
    u.fade = float(pictureFactor(leaving) * smoothstep(4 * t));
    if (melt) {
        u.melt = melt->blur;
        u.tint = melt->tint;
        u.meltColour = {melt->colour[0], melt->colour[1], melt->colour[2], 1};
    }
    return u;
}

} // namespace quillet
