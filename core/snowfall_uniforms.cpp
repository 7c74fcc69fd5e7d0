/*
 * Packs a frame's inputs and the look knobs into the shader rows, and works the crossing time back
 * out of those rows. The flakes' position follows flakeTime, which includes the head start, while
 * build-up and settling follow the show's own time. crossingTime divides by values that make
 * stores, so it needs a record filled by make.
 */
#include "core/snowfall_uniforms.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

double clamp01(double u) { return std::clamp(u, 0.0, 1.0); }

} // namespace

double SnowfallUniforms::smoothstep(double u)
{
    u = clamp01(u);
    return u * u * (3 - 2 * u);
}

double SnowfallUniforms::flakeTime(const Inputs& inputs)
{
    return inputs.still ? stillTime : inputs.time + inputs.headStart;
}

double SnowfallUniforms::wind(double T) { return 0.144 + 0.064 * std::sin(0.37 * T) + 0.04 * std::sin(1.1 * T + 2); }

double SnowfallUniforms::drift(double h)
{
    // Integrates wind term by term, less the value at 0, so drift(0) is 0. The numbers must change
    // together with those in wind.
    return 0.144 * h + 0.064 * (1 - std::cos(0.37 * h)) / 0.37 + 0.04 * (std::cos(2.0) - std::cos(1.1 * h + 2)) / 1.1;
}

double SnowfallUniforms::exitFade(const Inputs& inputs)
{
    if (!inputs.leaving)
        return 1;
    // The floor avoids dividing by zero: an exit of 0 s is fully faded after 1 ms.
    return 1 - smoothstep(*inputs.leaving / std::max(inputs.leavingDuration, 0.001));
}

SnowfallUniforms SnowfallUniforms::make(const Inputs& in, const LookTable& look)
{
    const double t = in.time;
    const double T = t + in.headStart;
    const double h = flakeTime(in);
    const double W = in.width;
    const double H = in.height;
    const double fade = exitFade(in);

    double buildUp = 0.55;
    double settling = 0.45;
    // Only the still variant fades in, over 3 s; the animated one replaces this below.
    double intensity = smoothstep(t / 3) * fade;
    if (!in.still) {
        const double seconds = std::max(look.value(LookKnob::snowfallVeilSeconds), 1.0);
        buildUp = smoothstep(t / seconds);
        const double x = std::max(t - 10, 0.0) / 75;
        // Stays 0 for the first 10 s, then starts with no jump in slope: at 85 s x is 1 and
        // settling about 0.26.
        settling = 1 - std::exp(-x) * (1 + x);
        intensity = fade;
    }
    const double pace = in.pace;
    const double strength = in.strength;

    SnowfallUniforms u;
    auto row = [&](int i, double x, double y, double z, double w) {
        u.rows[std::size_t(i)] = {float(x), float(y), float(z), float(w)};
    };
    row(0, W, H, in.headroom, in.pixelsPerPoint);
    row(1, drift(h) * pace, fallSpeed * pace, in.still ? 0.0 : wind(T) * pace, in.still ? 0.0 : 1.0);
    row(2, focalPerWidth * W, layerCount, nearest, farthest);
    row(3, cellSize, 0.06, flakeMargin, growsFrom);
    row(4, 0.012, 0.0085, 0.038, 1.0 / 60);
    row(5, 12, 45 * in.pixelsPerPoint, slowest, 1.25);
    row(6, h, intensity, 0.75, in.still ? 1.0 : 0.0);
    row(7, 0.04 * strength, 0.4 * strength, 25, 0.12 * strength);
    row(8, buildUp, look.value(LookKnob::snowfallVeilOpacity), look.value(LookKnob::snowfallVeilCentre), 0.3);
    row(9, settling, 0.06, 0.15, 0.4);
    row(10, 1, 1, 1, 1);
    row(11, 0.82, 0.89, 1, 1);
    return u;
}

double SnowfallUniforms::crossingTime() const
{
    const double c = rows[3][2];
    // Cells grow with depth past growsFrom: 32 / 16 doubles 0.35 to 0.7 in the farthest layer.
    const double e = std::max(double(rows[2][3]) / rows[3][3], 1.0) * rows[3][0];
    const double speed = std::max(double(rows[1][1]) * rows[5][2], 0.01);
    // On a square screen at pace 1 this is about 38.5 / 0.468, or 82 s.
    return (1.5 * c + e + height() * rows[2][3] / focal() + 2 * c + 0.5 * e + 0.05) / speed;
}

} // namespace quillet
