/*
 * Computes the numbers one frame of the ripple is drawn from. uniforms takes the largest radius
 * from the overlay's farthest corner and the picture's strength from the fade-in and the exit
 * fade, then appends the list from rings or stillRings. Every result follows from the arguments
 * alone, so frames can be computed in any order.
 */
#include "core/drawn_ripple.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// The pieces meet at their edges: up to 1 by 8% of the ring's life, down to 0.75 at 75%, then to 0
// at its end.
double ringStrength(double age)
{
    const UnitBezier& grow = DrawnRipple::grow;
    if (age < 0.08)
        return grow.value(age / 0.08);
    if (age < 0.75)
        return 1 - 0.25 * grow.value((age - 0.08) / 0.67);
    return 0.75 * (1 - grow.value((age - 0.75) * 4));
}

double smoothstep(double v)
{
    const double x = v > 0 ? std::min(v, 1.0) : 0.0;
    return x * x * (3 - 2 * x);
}

} // namespace

DrawnRipple::Rings DrawnRipple::rings(double leftAt, bool leaving, double t, double size)
{
    Rings out {};
    // Written negated so that a NaN time also gives an empty list.
    if (!(t >= 0))
        return out;
    double n = std::floor(t / ringEvery);
    // No ring is born once the exit begins, but those already out keep growing. With leftAt at 4
    // s, ring 2, born at 3 s, is the last.
    if (leaving)
        n = std::min(n, std::floor(std::max(leftAt, 0.0) / ringEvery));
    int slot = 0;
    // At 10 s the newest ring is 6, so 2 to 6 are tried; ring 2 has an age of 7 / 7.5, about 0.93.
    // Rings past their life are skipped without using up a slot, which keeps the list packed.
    for (double j = std::max(n - (ringCount - 1), 0.0); j <= std::max(n, 0.0) && slot < ringCount; j += 1) {
        const double age = (t - ringEvery * j) / ringLife;
        if (age < 0 || age >= 1)
            continue;
        out[std::size_t(slot)] = size * (0.98 * grow.value(age) + 0.02);
        out[std::size_t(ringCount + slot)] = ringStrength(age);
        ++slot;
    }
    return out;
}

DrawnRipple::StillRings DrawnRipple::stillRings(double t, double size)
{
    const double v = t > 0 ? UnitBezier::easeOut().value(std::min(t / stillFadeSeconds, 1.0)) : 0.0;
    return {0.16 * size, 0.30 * size, 0.44 * size, v, 0.85 * v, 0.7 * v};
}

double DrawnRipple::farthestCorner(const OverlayPlace& place)
{
    const double dx = std::max(place.notchX, place.width - place.notchX);
    const double dy = std::max(place.notchY, place.height - place.notchY);
    return std::sqrt(dx * dx + dy * dy);
}

double DrawnRipple::size(const OverlayPlace& place) { return 1.155 * farthestCorner(place); }

double DrawnRipple::envelope(double t)
{
    return UnitBezier::easeOut().value(std::clamp(t / envelopeSeconds, 0.0, 1.0));
}

double DrawnRipple::strength(bool still, double t, std::optional<double> leaving, double leavingDuration)
{
    // The lower bound avoids dividing by zero when the exit has no length.
    const double exit = leaving ? 1 - smoothstep(*leaving / std::max(leavingDuration, 0.001)) : 1.0;
    return (still ? 1.0 : envelope(t)) * exit;
}

DrawnRipple::Uniforms DrawnRipple::uniforms(const Frame& f)
{
    Uniforms out {};
    const double p = f.pixelsPerPoint;
    const double picture = strength(f.still, f.t, f.leaving, f.leavingDuration);
    const double largest = size(f.place);
    const double head[8] = {f.width, f.height, f.place.notchX * p, f.place.notchY * p, p, picture,
        double(f.still ? stillRingCount : ringCount), 0};
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = float(head[i]);
    // Strengths follow the radii directly, so they start at index 11 for three still rings and at
    // 13 for five moving ones.
    const auto fill = [&](const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            out[8 + i] = float(list[i]);
    };
    if (f.still)
        fill(stillRings(f.t, largest));
    else
        fill(rings(f.leftAt.value_or(0), f.leftAt.has_value(), f.t, largest));
    return out;
}

} // namespace quillet
