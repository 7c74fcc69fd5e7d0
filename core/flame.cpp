/*
 * Gives the flame its colours, outlines, flicker and place on the line. The flicker is a closed
 * table of poses, built once, between which poseAt() blends by time. placement() reads the point
 * and direction from the track, and unwrapped() makes a run of such angles continuous so that
 * turning between them does not go the long way round.
 */
#include "core/flame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/colour_mix.h"

namespace quillet {

Flame::Colours Flame::colours(const LineColours::RGB& tint)
{
    return {tint, ColourMix::perceptual(tint, {1, 1, 1}, kCoreWhite), tint};
}

const Flame::Shape& Flame::body()
{
    static const Shape shape {{0, -7}, {{{-30.0 / 13, -7.0 * 34 / 53}, {-34.0 / 13, 0}, {0, 0}}},
        {{{34.0 / 13, 0}, {30.0 / 13, -7.0 * 34 / 53}, {0, -7}}}};
    return shape;
}

const Flame::Shape& Flame::core()
{
    // The body at half its width and 4/7 of its height, raised by 0.5.
    static const Shape shape {{0, -4.5}, {{{-15.0 / 13, -4 * 34.0 / 53 - 0.5}, {-17.0 / 13, -0.5}, {0, -0.5}}},
        {{{17.0 / 13, -0.5}, {15.0 / 13, -4 * 34.0 / 53 - 0.5}, {0, -4.5}}}};
    return shape;
}

const std::array<Flame::Pose, Flame::kPoses>& Flame::poses()
{
    static const std::array<Pose, kPoses> table = [] {
        std::array<Pose, kPoses> t {};
        for (int k = 0; k < kPoses; ++k) {
            // The angle covers four turns over the table, and each sine below makes a whole number
            // of them (2, 5, 4, 8, 3 and 8). The last pose therefore equals the first and the loop
            // has no jump; a changed factor must keep this.
            const double a = 2 * std::numbers::pi * k / 12;
            t[std::size_t(k)] = {0.15 * (0.55 * std::sin(a / 2) + 0.25 * std::sin(a / 0.8)),
                1 + 0.1 * std::sin(a + 0.7) + 0.04 * std::sin(2 * a + 2.1),
                0.78 + 0.14 * std::sin(0.75 * a + 1.3) + 0.07 * std::sin(2 * a + 0.4)};
        }
        return t;
    }();
    return table;
}

Flame::Pose Flame::poseAt(double time)
{
    if (!std::isfinite(time))
        time = 0;
    double f = std::fmod(time, kLoopSeconds);
    if (f < 0)
        f += kLoopSeconds;
    const double at = f / kLoopSeconds * (kPoses - 1);
    // Capped at the last but one pose so that the next index exists: a tiny negative time can
    // round up to the full loop, which gives 48.
    const auto i = std::min(std::size_t(at), std::size_t(kPoses - 2));
    const double t = at - double(i);
    const Pose& a = poses()[i];
    const Pose& b = poses()[i + 1];
    return {a.lean + (b.lean - a.lean) * t, a.stretch + (b.stretch - a.stretch) * t, a.glow + (b.glow - a.glow) * t};
}

Flame::Placement Flame::placement(const OutlineTrack& track, double fraction)
{
    // Written so that NaN lands on the start, not on the index.
    if (!std::isfinite(fraction))
        fraction = 0;
    const double length = track.length();
    const double s = length * std::clamp(fraction, 0.001, 1.0);
    // The direction is taken between points one unit either side, cut short at the ends of the
    // track.
    const OutlinePoint a = track.point(std::max(s - 1, 0.0));
    const OutlinePoint b = track.point(std::min(s + 1, length));
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    // Travel straight up gives 0 and travel to the right π/2; coinciding points give 0.
    const double angle = d > 0 ? std::atan2((b.x - a.x) / d, -(b.y - a.y) / d) : 0;
    return {track.point(s), angle};
}

std::vector<double> Flame::unwrapped(const std::vector<double>& angles)
{
    std::vector<double> out;
    out.reserve(angles.size());
    double offset = 0;
    for (const double angle : angles) {
        // The offset carries on to later angles: 3.0 followed by -3.0 becomes 3.0 and about 3.28,
        // and what follows is shifted by the same turn.
        double value = angle + offset;
        if (!out.empty()) {
            while (value - out.back() > std::numbers::pi) {
                value -= 2 * std::numbers::pi;
                offset -= 2 * std::numbers::pi;
            }
            while (out.back() - value > std::numbers::pi) {
                value += 2 * std::numbers::pi;
                offset += 2 * std::numbers::pi;
            }
        }
        out.push_back(value);
    }
    return out;
}

} // namespace quillet
