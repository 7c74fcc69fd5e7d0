/*
 * Mixes two sRGB colours by decoding them to linear light, moving to OKLab, blending each
 * coordinate in a straight line and converting back.
 */
#include "core/colour_mix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillet {

namespace {

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c)
{
    // A blend in OKLab can land outside what sRGB can show, so each channel is clamped before
    // encoding.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

using Lab = std::array<double, 3>;

Lab oklab(const LineColours::RGB& c)
{
    const double r = toLinear(c.red);
    const double g = toLinear(c.green);
    const double b = toLinear(c.blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
        1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
        0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Reverses oklab: the cubes undo its cube roots before the matrix returns to linear light.
LineColours::RGB rgb(const Lab& lab)
{
    const double l = std::pow(lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2], 3);
    const double m = std::pow(lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2], 3);
    const double s = std::pow(lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2], 3);
    return {toSrgb(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
        toSrgb(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
        toSrgb(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

} // namespace

LineColours::RGB ColourMix::perceptual(const LineColours::RGB& from, const LineColours::RGB& to, double by)
{
    by = std::isfinite(by) ? std::clamp(by, 0.0, 1.0) : 0.0;
    // The ends return the given colour untouched, avoiding the rounding and clamping of a round
    // trip. An amount that isn't finite counts as 0, so even infinity gives the first colour.
    // Halfway from black to white is a grey of about 0.39 per channel.
    if (by == 0)
        return from;
    if (by == 1)
        return to;
    const Lab a = oklab(from);
    const Lab b = oklab(to);
    return rgb({a[0] + (b[0] - a[0]) * by, a[1] + (b[1] - a[1]) * by, a[2] + (b[2] - a[2]) * by});
}

} // namespace quillet
