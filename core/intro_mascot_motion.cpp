/*
 * Computes a pose purely from a time, with no state kept between calls. The time is folded into a
 * percentage of each of two loops; three keyframe tables are read at the motion percentage and one
 * at the blink percentage. The loop lengths are not multiples of each other, so blinks land at
 * shifting points of the motion.
 */
#include "core/intro_mascot_motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillet::IntroMascotMotion {

namespace {

template <typename V>
using Table = std::vector<std::pair<double, V>>;

double mix(double a, double b, double s) { return a + (b - a) * s; }
Point mix(Point a, Point b, double s) { return {mix(a.x, b.x, s), mix(a.y, b.y, s)}; }

// Smoothstep between neighbouring keyframes; equal values hold.
template <typename V>
V read(const Table<V>& table, double p)
{
    // Finds the first keyframe after p, then blends from the one before it. Tables need at least
    // two rows in ascending order, since a is forced to 1 or more.
    std::size_t a = 0;
    while (a < table.size() && table[a].first <= p)
        ++a;
    if (a >= table.size())
        a = table.size() - 1;
    a = std::max<std::size_t>(a, 1);
    const auto& [pa, va] = table[a - 1];
    const auto& [pb, vb] = table[a];
    const double span = pb - pa;
    const double f = span > 0 ? std::clamp((p - pa) / span, 0.0, 1.0) : 1.0;
    // A quarter of the way gives 0.0625 * 2.5, about 0.156.
    return mix(va, vb, f * f * (3 - 2 * f));
}

double percentOf(double t, double loop)
{
    double r = std::fmod(t, loop);
    // fmod keeps the sign of t, so -1 s in a 14 s loop becomes 13 s.
    if (r < 0)
        r += loop;
    return std::min(r / loop * 100.0, 100.0);
}

const Table<double>& headTable()
{
    // First and last rows hold the same value, as in the other tables, so the loop restarts
    // without a jump.
    static const Table<double> t {{0, 0}, {8, 0}, {12, -4}, {20, -4}, {24, 4}, {32, 4}, {36, -9}, {44, -9},
        {48, 8}, {56, 8}, {60, 0}, {68, 0}, {72, 5}, {78, 5}, {82, -5}, {90, -5}, {95, 0}, {100, 0}};
    return t;
}

const Table<Point>& lookTable()
{
    static const Table<Point> t {{0, {0, 0}}, {8, {0, 0}}, {11, {-30, 0}}, {20, {-30, 0}}, {23, {12, 0}},
        {32, {12, 0}}, {35, {0, -24}}, {44, {0, -24}}, {47, {0, 30}}, {56, {0, 30}}, {60, {0, 0}}, {100, {0, 0}}};
    return t;
}

const Table<Point>& eyesTable()
{
    static const Table<Point> t {{0, {1, 1}}, {56, {1, 1}}, {60, {1.3, 1.3}}, {68, {1.3, 1.3}}, {72, {1.15, 0.3}},
        {78, {1.15, 0.3}}, {82, {0.8, 1.5}}, {90, {0.8, 1.5}}, {95, {1, 1}}, {100, {1, 1}}};
    return t;
}

const Table<double>& blinkTable()
{
    static const Table<double> t {{0, 1}, {92, 1}, {95, 0.08}, {96, 0.08}, {100, 1}};
    return t;
}

} // namespace

Pose pose(double seconds)
{
    // fmod of infinity is NaN, which would spread into the pose.
    if (!std::isfinite(seconds))
        return {};
    const double p = percentOf(seconds, kMotionSeconds);
    const double b = percentOf(seconds, kBlinkSeconds);
    return {read(headTable(), p), read(lookTable(), p), read(eyesTable(), p), read(blinkTable(), b)};
}

} // namespace quillet::IntroMascotMotion
