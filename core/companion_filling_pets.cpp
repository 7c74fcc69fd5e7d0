/*
 * Draws the filling and pet companions as functions of time. drawing() wraps t into each
 * companion's loops, turns the phase into positions, opacities or angles and passes them to a
 * builder; still() gives the same builders fixed values or adds resting parts to a shared base.
 * The mascot takes one step more: mascotPose() reads three keyframe tracks and mascot() makes one
 * path with holes from the result. Parts are appended from back to front. The key tables and the
 * mascot's outline are built on first use and stay constant.
 */
#include "core/companion_filling_pets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/companion_geometry.h"

namespace quillet {

namespace {

using G = CompanionGeometry;
constexpr double kPi = std::numbers::pi;

VectorPath cubic(VectorPoint from, VectorPoint c1, VectorPoint c2, VectorPoint to)
{
    VectorPath path;
    path.moveTo(from.x, from.y);
    path.cubicTo(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    return path;
}

VectorPath quad(VectorPoint from, VectorPoint c, VectorPoint to)
{
    VectorPath path;
    path.moveTo(from.x, from.y);
    path.quadTo(c.x, c.y, to.x, to.y);
    return path;
}

VectorPath roundedRect(double x, double y, double w, double h, double r)
{
    VectorPath path;
    path.addRoundedRect(x, y, w, h, r);
    return path;
}

// Hourglass.

CompanionDrawing hourglassGlass()
{
    CompanionDrawing d;
    d.stroke(G::segment(3, 1.2, 13, 1.2), 1.25);
    d.stroke(G::segment(3, 14.8, 13, 14.8), 1.25);
    for (const double sign : {1.0, -1.0}) {
        // The right side is the left one mirrored about x = 8.
        const auto x = [sign](double v) { return sign > 0 ? v : 16 - v; };
        VectorPath side;
        side.moveTo(x(4.4), 1.2);
        side.cubicTo(x(4.4), 5.2, x(7.2), 6.2, x(7.2), 8);
        side.cubicTo(x(7.2), 9.8, x(4.4), 10.8, x(4.4), 14.8);
        d.stroke(side, 1.25);
    }
    d.fill(G::polyline({{5.6, 4.6}, {10.4, 4.6}, {8.5, 7.2}, {7.5, 7.2}}, true), 0.5);
    VectorPath lower = quad({5.2, 14.2}, {8, 10.4}, {10.8, 14.2});
    lower.close();
    d.fill(lower, 0.5);
    return d;
}

CompanionDrawing hourglass(double t)
{
    CompanionDrawing d = hourglassGlass();
    for (const double offset : {0.0, 0.3, 0.6}) {
        // The offsets are thirds of the 0.9 s fall, so the grains keep an even distance of 1.1. At
        // t = 0 they are at 8.9, 11.1 and 10.
        const double p = G::wrap(t - offset, 0.9) / 0.9;
        // Each grain fades in over the first 12 percent of its fall and out over the last, which
        // hides the jump back to the top.
        d.fill(G::circle(8, 8.9 + 3.3 * p, 0.84), std::min({1.0, p / 0.12, (1 - p) / 0.12}));
    }
    return d;
}

// Marble jar.

CompanionDrawing marbleJar(double y, double a)
{
    CompanionDrawing d;
    VectorPath jar;
    jar.moveTo(4.3, 2.6);
    jar.lineTo(5, 2.6);
    jar.lineTo(5, 3.8);
    jar.cubicTo(5, 4.8, 2.8, 5, 2.8, 6.6);
    // The tangent arcs round the two bottom corners with radius 1.8, each starting from the point
    // where the path stands.
    jar.tangentArcTo(2.8, 14.8, 13.2, 14.8, 1.8);
    jar.tangentArcTo(13.2, 14.8, 13.2, 6.6, 1.8);
    jar.lineTo(13.2, 6.6);
    jar.cubicTo(13.2, 5, 11, 4.8, 11, 3.8);
    jar.lineTo(11, 2.6);
    jar.lineTo(11.7, 2.6);
    d.stroke(jar, 1.25);
    for (const VectorPoint m : {VectorPoint {5.2, 13.2}, {7.6, 13.2}, {10, 13.2}, {6.4, 11.1}, {8.8, 11.1}})
        d.fill(G::circle(m.x, m.y, 2.2));
    // The sixth marble is the moving one. At y = 9 it rests between the two upper marbles, whose
    // centres are about 2.42 away, just over the diameter of 2.2.
    d.fill(G::circle(7.6, y, 2.2), a);
    return d;
}

// Falling blocks.

CompanionDrawing tetris(double y, double b, double r)
{
    CompanionDrawing d;
    d.stroke(G::polyline({{2.4, 2.4}, {2.4, 14.4}, {13.6, 14.4}, {13.6, 2.4}}, false), 1.1);
    VectorPath row;
    // Columns are 2.4 apart and the one at x = 8 is left open; the falling block fills it when y
    // reaches 11.8. The three share one path, so they fade as one part.
    for (const double x : {3.2, 5.6, 10.4})
        row.addRoundedRect(x, 11.8, 2, 2, 0.45);
    d.fill(row, r);
    d.fill(roundedRect(8, y, 2, 2, 0.45), b);
    return d;
}

// Battery.

CompanionDrawing battery(const std::array<double, 4>& cells)
{
    CompanionDrawing d;
    d.stroke(roundedRect(1.4, 4.4, 12.4, 7.2, 1.8), 1.25);
    d.stroke(G::segment(15, 6.9, 15, 9.1), 1.5);
    constexpr std::array<double, 4> xs {2.9, 5.37, 7.84, 10.31};
    // Each cell's value is its opacity, and a cell at 0 adds no part.
    for (std::size_t i = 0; i < xs.size(); ++i)
        d.fill(roundedRect(xs[i], 6, 2, 4, 0.5), cells[i]);
    return d;
}

// Candle.

CompanionDrawing candle(double s, double h)
{
    CompanionDrawing d;
    d.stroke(roundedRect(5.4, 8.2, 5.2, 6.6, 0.8), 1.25);
    d.stroke(G::segment(6.9, 8.4, 6.9, 10.2), 0.85, 0.5);
    d.stroke(G::segment(8, 8.2, 8, 7), 1);
    // Only the tip moves freely: s shifts it sideways and h stretches the flame above the wick, h
    // = 1 putting the tip at y = 1.1. The foot stays at (8, 6.4), and the upper control points
    // follow s by about a third, so the flame bends instead of sliding.
    const VectorPoint tip {8 + s, 6.4 - 5.3 * h};
    VectorPath flame;
    flame.moveTo(tip.x, tip.y);
    flame.cubicTo(6.5 + 0.35 * s, 3, 6.3, 6.4, 8, 6.4);
    flame.cubicTo(9.7, 6.4, 9.5 + 0.35 * s, 3, tip.x, tip.y);
    flame.close();
    d.fill(flame);
    return d;
}

// The mascot.

struct Key {
    // Percent of the loop, from 0 to 100. A track lists its keys in rising x, since channel()
    // takes the first one past the time. A track with a single value leaves b at 0.
    double x;
    double a;
    double b;
};

// The segment from the first key past x (the last when none), eased.
std::pair<double, double> channel(const std::vector<Key>& keys, double x, bool eased)
{
    // The track must not be empty. Starting from the last key covers an x at or past the end,
    // where the search finds nothing.
    std::size_t end = keys.size() - 1;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].x > x) {
            end = i;
            break;
        }
    // An x before the first key makes both ends that key, and the 1.0 below then yields its value.
    const std::size_t start = end == 0 ? 0 : end - 1;
    const Key& s = keys[start];
    const Key& e = keys[end];
    // The test avoids dividing by zero when both keys have the same x. On the blink track x = 12.5
    // lies between 12 and 13, so p is 0.5 and the value is halfway from 1 to 0.14, which is 0.57.
    double p = e.x > s.x ? G::clamp01((x - s.x) / (e.x - s.x)) : 1.0;
    if (eased)
        p = G::smooth(p);
    return {s.a + (e.a - s.a) * p, s.b + (e.b - s.b) * p};
}

const std::vector<Key>& lookKeys()
{
    constexpr double down = 0.6719160104986877, right = 0.46194225721784776, left = -0.7979002624671916;
    constexpr double up = -0.7139107611548556;
    // Eye offsets in canvas units, sideways in a and downward in b. Equal neighbours hold a look:
    // 18 to 22 keeps the eyes down for 0.48 s. The first and last keys match so that the loop
    // closes without a jump.
    static const std::vector<Key> keys {{0, 0, 0}, {16, 0, 0}, {18, 0, down}, {22, 0, down}, {24, 0, 0}, {26, right, 0},
        {36, right, 0}, {38, left, 0}, {48, left, 0}, {50, 0, up}, {56, 0, up}, {58, left, 0},
        {61, -0.5744881889763779, -0.5140157480314961}, {64, 0, up}, {67, 0.3325984251968504, -0.5140157480314961},
        {70, right, 0}, {72.5, 0, 0}, {76, 0, 0}, {78, right, 0}, {84, right, 0}, {86, 0, 0}, {100, 0, 0}};
    return keys;
}

const std::vector<Key>& blinkKeys()
{
    // Vertical scale of the eyes: 1 is open, 0.14 nearly shut, and 0.42 the half-shut stretch from
    // 75.5 to 85. One percent is 0.12 s, so a blink closes in 0.12 s and opens in 0.18 s.
    static const std::vector<Key> keys {{0, 1, 0}, {12, 1, 0}, {13, 0.14, 0}, {14.5, 1, 0}, {74, 1, 0}, {75.5, 0.42, 0},
        {85, 0.42, 0}, {86.5, 1, 0}, {92, 1, 0}, {93, 0.14, 0}, {94.5, 1, 0}, {100, 1, 0}};
    return keys;
}

const std::vector<Key>& tiltKeys()
{
    // Tilt in degrees, timed to go with the look track: -8 is held from 51 to 56, while the eyes
    // are up from 50 to 56. Changing the timing of one track means changing the other.
    static const std::vector<Key> keys {{0, 0, 0}, {16, 0, 0}, {19, 6, 0}, {22, 6, 0}, {25, 0, 0}, {48, 0, 0},
        {51, -8, 0}, {56, -8, 0}, {59, 0, 0}, {61.5, -3, 0}, {64.5, -6, 0}, {67.5, -3, 0}, {70.5, 0, 0}, {74, 0, 0},
        {77, 3, 0}, {84, 3, 0}, {87, 0, 0}, {100, 0, 0}};
    return keys;
}

const VectorPath& mascotOutline()
{
    // The neck runs on to y = 20, well past the canvas, so that its cut edge stays out of sight
    // when the head tilts; even at 8 degrees either way it remains below y = 18.
    static const VectorPath path = [] {
        VectorPath p;
        p.moveTo(10.604, 1.218);
        p.cubicTo(10.814, 2.772, 10.94, 4.451, 11.024, 5.711);
        p.cubicTo(11.15, 6.425, 11.318, 6.971, 11.444, 7.517);
        p.cubicTo(11.528, 8.063, 11.696, 8.441, 12.115, 8.651);
        p.cubicTo(12.955, 8.777, 13.795, 8.903, 14.467, 8.987);
        p.cubicTo(14.929, 8.777, 15.811, 9.071, 15.853, 9.743);
        p.cubicTo(15.895, 10.163, 15.727, 10.457, 15.433, 10.583);
        p.cubicTo(15.601, 11.549, 15.265, 13.186, 13.921, 13.396);
        p.cubicTo(12.703, 13.564, 11.696, 13.858, 10.856, 14.152);
        p.cubicTo(10.688, 14.236, 10.604, 14.488, 10.688, 14.866);
        p.cubicTo(10.801, 15.171, 10.926, 15.547, 11.048, 16);
        p.lineTo(12.13, 20);
        p.lineTo(-2.79, 20);
        p.lineTo(0, 13.321);
        p.cubicTo(0.214, 12.808, 0.434, 12.304, 0.651, 11.801);
        p.cubicTo(1.197, 10.373, 1.617, 8.987, 1.785, 7.601);
        p.cubicTo(1.533, 5.501, 1.701, 2.982, 2.289, 1.302);
        p.cubicTo(2.499, 0.672, 3.213, 0.588, 3.591, 1.092);
        p.cubicTo(4.724, 2.562, 5.606, 3.864, 6.236, 4.871);
        p.cubicTo(6.656, 5.123, 7.16, 5.123, 7.58, 4.871);
        p.cubicTo(8.084, 3.486, 8.84, 1.932, 9.512, 0.924);
        p.cubicTo(9.848, 0.462, 10.52, 0.63, 10.604, 1.218);
        p.close();
        return p;
    }();
    return path;
}

CompanionDrawing mascot(const CompanionFillingPets::MascotPose& pose)
{
    // A copy, because the eyes are appended to it and the shared outline must stay as it is.
    VectorPath head = mascotOutline();
    const auto eye = [&](double cx, double cy, double r) {
        // A circle of 32 steps, squashed about its own centre, so a blink closes the eye in place
        // wherever the look offset has moved it.
        VectorPath e = G::arcPolyline(32, 0, 2 * kPi, cx, cy, r);
        e.close();
        head.append(e.transformed(VectorTransform::scale(1, pose.blink, cx, cy)));
    };
    eye(7.244094488188976 + pose.lx, 7.853018372703412 + pose.ly, 1.1758530183727034);
    eye(9.931758530183727 + pose.lx, 7.769028871391076 + pose.ly, 0.9238845144356955);
    // The eyes are holes; the view clips the neck at the canvas's edge.
    head.setEvenOdd(true);
    CompanionDrawing d;
    // Head and eyes are one path, so the tilt about (6, 11) turns them together.
    d.fill(pose.tilt == 0 ? head : head.transformed(VectorTransform::rotation(pose.tilt, 6, 11)));
    return d;
}

// The sleepy cat.

CompanionDrawing cat(double breath, double z)
{
    CompanionDrawing d;
    d.stroke(G::circle(4.6, 11.9, 5.4), 1.25);
    d.stroke(G::polyline({{2.3, 10.4}, {2.5, 7.7}, {4.3, 9.2}}, false), 1.25);
    d.stroke(G::polyline({{5.1, 9.2}, {6.7, 7.7}, {7, 10.4}}, false), 1.25);
    VectorPath eyes;
    for (const double x : {2.9, 5.3})
        eyes.append(quad({x, 12.1}, {x + 0.45, 12.5}, {x + 0.9, 12.1}));
    d.stroke(eyes, 0.65);
    CompanionDrawing body;
    VectorPath back = cubic({6.9, 9.9}, {10, 7.9}, {14.6, 10.2}, {14.2, 14.8});
    back.lineTo(4.6, 14.8);
    body.stroke(back, 1.25);
    body.stroke(cubic({13.5, 14.2}, {13, 12.6}, {10.4, 12.4}, {8.8, 13.4}), 1);
    // Exactly 0 keeps the coordinates untouched. Otherwise the body stretches by up to 5 percent
    // from the floor at y = 14.8, which stays fixed, while the head keeps still.
    if (breath == 0)
        d.parts.insert(d.parts.end(), body.parts.begin(), body.parts.end());
    else
        d.addTransformed(body.parts, VectorTransform::scale(1, 1 + 0.05 * breath, 8, 14.8));
    // The letter grows as it drifts up and to the right, and the sine makes it appear and vanish
    // at the ends: z = 0.5 puts it at (10.9, 4.05), 1.65 wide, with opacity 0.85. A z outside 0 to
    // 1 leaves it out.
    if (z >= 0 && z <= 1) {
        const double q = 1.3 + 0.7 * z, x = 9.6 + 2.6 * z, y = 6.6 - 5.1 * z;
        d.stroke(G::polyline({{x, y}, {x + q, y}, {x, y + q}, {x + q, y + q}}, false), 0.85, 0.85 * std::sin(kPi * z));
    }
    return d;
}

// The goldfish.

CompanionDrawing bowl()
{
    CompanionDrawing d;
    VectorPath glass;
    // The glass is an arc of 290 degrees about (8, 8.8) from -55 degrees, open for 70 degrees at
    // the top. This point is its start, and the two short rim strokes below begin at the arc's
    // ends, so they must change together with it.
    glass.moveTo(11.556173905376486, 3.721257325408251);
    for (int i = 1; i <= 48; ++i) {
        const double a = -0.9599310885968813 + 5.061454830783555 * i / 48;
        glass.lineTo(8 + 6.2 * std::cos(a), 8.8 + 6.2 * std::sin(a));
    }
    d.stroke(glass, 1.25);
    d.stroke(G::segment(11.556173905376486, 3.721257325408251, 12.3, 3.1), 1.25);
    d.stroke(G::segment(4.443826094623514, 3.721257325408251, 3.7, 3.1), 1.25);
    d.stroke(G::segment(3.2, 6, 12.8, 6), 0.85, 0.5);
    d.stroke(cubic({4.8, 14.3}, {4.1, 13.4}, {5.5, 12.6}, {4.8, 11.8}), 1, 0.5);
    d.stroke(cubic({11.2, 14.3}, {11.9, 13.6}, {10.7, 13}, {11.4, 12.4}), 1, 0.5);
    return d;
}

// Facing +x about its own origin, `k` its width factor, the tail turned by `tail` degrees.
void addFish(CompanionDrawing& d, double k, double x, double tail)
{
    CompanionDrawing fish;
    VectorPath body;
    body.addEllipse(-2, -1.3, 4, 2.6);
    fish.stroke(body, 1.1);
    fish.fill(G::circle(0.9, -0.25, 0.8));
    VectorPath fin = G::polyline({{-1.9, 0}, {-3.3, -1.1}, {-3.3, 1.1}}, true);
    // The tail turns about the point where it meets the body, so the two stay joined.
    fish.stroke(tail == 0 ? fin : fin.transformed(VectorTransform::rotation(tail, -1.9, 0)), 1);
    // The width factor applies first, about the fish's own origin, and the shift second; the other
    // way round k would scale the position too. A negative k mirrors the fish to face left.
    const VectorTransform place = VectorTransform::translation(x, 10.4).after(VectorTransform {k, 0, 0, 1, 0, 0});
    d.addTransformed(fish.parts, place);
}

// The clamp keeps the fish at full width except near a turn: it narrows only within about 18
// degrees of theta either side of 0 or pi, roughly 0.6 s per turn. At theta = 0.1 the factor is
// 0.32.
double facing(double theta) { return std::clamp(3.2 * std::sin(theta), -1.0, 1.0); }

CompanionDrawing fish(double t)
{
    CompanionDrawing d = bowl();
    const double a = G::wrap(t, 3);
    // The swimming angle when the current bubble started. As t - a stays the same for the whole 3
    // s, the bubble rises straight up while the fish swims on.
    const double theta0 = 2 * kPi * (t - a) / 6;
    const double bx = 8 - 1.6 * std::cos(theta0) + 2.2 * facing(theta0), by = 9.6 - 3 * std::min(1.0, a / 2);
    // The bubble fades in over 0.25 s and is gone at 2 s, after a rise from 9.6 to 6.6, just under
    // the water line at 6. For the last second its opacity is 0, so no part is added.
    d.stroke(G::circle(bx, by, 1), 0.7, std::min(1.0, 4 * a) * 0.8 * (1 - std::min(1.0, a / 2)));
    const double theta = 2 * kPi * t / 6;
    // The position's rate of change has the sign of sin(theta), as facing() does, so the fish
    // always looks where it swims. Its tail beats every 0.75 s, a whole 8 beats in the 6 s lap.
    addFish(d, facing(theta), 8 - 1.6 * std::cos(theta), 10 * std::sin(2 * kPi * t / 0.75));
    return d;
}

// The dozing dog.

CompanionDrawing dog(double breath, double wag)
{
    CompanionDrawing d;
    VectorPath head;
    head.addEllipse(1.5, 9.3, 5.4, 4.2);
    d.stroke(head, 1.25);
    d.fill(G::circle(1.6, 11.1, 1.2));
    d.stroke(quad({2.8, 11}, {3.25, 11.4}, {3.7, 11}), 0.65);
    d.stroke(cubic({4.6, 9.5}, {6.4, 9.6}, {6.6, 11.8}, {5.4, 12.6}), 1);
    VectorPath back = cubic({6.7, 10.3}, {8.4, 8.6}, {12.2, 8.6}, {13.6, 11.3});
    back.cubicTo(14.4, 12.1, 14.2, 13.8, 13.9, 14.8);
    VectorPath floor = G::segment(1.3, 14.8, 13.9, 14.8);
    VectorPath tail = quad({13.4, 11.5}, {14.9, 11.3}, {14.8, 9.5});
    // At rest the coordinates go in untouched; both values must be exactly 0.
    if (breath == 0 && wag == 0) {
        d.stroke(back, 1.25);
        d.stroke(floor, 1.25);
        d.stroke(tail, 1.05);
        return d;
    }
    // The pivot height is the floor line, so breathing lifts the back by up to 4.5 percent while
    // the floor stays in place.
    const VectorTransform b = VectorTransform::scale(1, 1 + 0.045 * breath, 8, 14.8);
    d.stroke(back.transformed(b), 1.25);
    d.stroke(floor.transformed(b), 1.25);
    // The wag comes first, about the tail's root on the resting back, and the breath then carries
    // root and tail along with the back. In the other order the tail would turn about a point the
    // back has left.
    d.stroke(tail.transformed(b.after(VectorTransform::rotation(wag, 13.4, 11.5))), 1.05);
    return d;
}

} // namespace

// Goes by category alone, so a new companion in either category needs a case in drawing() and
// still() to show anything.
bool CompanionFillingPets::draws(Companion c)
{
    const CompanionCategory category = companionCategory(c);
    return category == CompanionCategory::filling || category == CompanionCategory::pets;
}

CompanionFillingPets::MascotPose CompanionFillingPets::mascotPose(double t)
{
    // Time as a percentage of the 12 s loop, the unit of the key tables: t = 3 gives 25.
    const double x = 100 * G::wrap(t, 12) / 12;
    const auto [lx, ly] = channel(lookKeys(), x, true);
    // The blink is read without easing, so the lids move at a steady rate, while look and tilt
    // start and stop gently.
    return {lx, ly, channel(blinkKeys(), x, false).first, channel(tiltKeys(), x, true).first};
}

CompanionDrawing CompanionFillingPets::drawing(Companion c, double t)
{
    switch (c) {
    case Companion::hourglass:
        return hourglass(t);
    case Companion::marbleJar: {
        // Four stages: the marble fades in at the top until 0.25 s, falls until 0.8 s, hops until
        // 1.15 s, then rests and fades. Each begins at the height where the one before ended.
        const double u = G::wrap(t, 2.4);
        if (u < 0.25)
            return marbleJar(1.3, G::smooth(4 * u));
        if (u < 0.8) {
            // The square gives a speeding fall from 1.3 to 9: halfway in time, p = 0.5, it has
            // come down to only 3.225.
            const double p = G::clamp01((u - 0.25) / 0.55);
            return marbleJar(1.3 + 7.7 * p * p, 1);
        }
        // Half a sine makes a single hop of 0.9, up to y = 8.1 and back to 9.
        if (u < 1.15)
            return marbleJar(9 - 0.9 * std::sin(kPi * (u - 0.8) / 0.35), 1);
        // The marble rests until 1.8 s and has faded out by 2.4 s, when the loop begins again with
        // an unseen marble at the top.
        return marbleJar(9, 1 - G::smooth(G::clamp01((u - 1.8) / 0.6)));
    }
    case Companion::tetris: {
        const double u = G::wrap(t, 3);
        // The block falls from 0.3 s to 1 s, then a stays at 1 and holds it in the gap.
        const double a = G::clamp01((u - 0.3) / 0.7);
        // Shared by block and row, so the completed row vanishes as one between 1.4 s and 1.8 s.
        // Before 1.4 s it is 1, which keeps the row visible during the fall.
        const double clear = 1 - G::smooth(G::clamp01((u - 1.4) / 0.4));
        const double b = u < 1.4 ? G::smooth(G::clamp01(u / 0.3)) : clear;
        // The row returns between 2.3 s and 3 s without the block and is whole again when the next
        // block appears.
        const double r = u < 2.3 ? clear : G::smooth(G::clamp01((u - 2.3) / 0.7));
        return tetris(2.8 + 9 * a * a, b, r);
    }
    case Companion::battery: {
        const double u = G::wrap(t, 5);
        // The cells hold together until 4.4 s and fade as one by 4.9 s, leaving the battery empty
        // before the loop restarts.
        const double f = 1 - G::smooth(G::clamp01((u - 4.4) * 2));
        std::array<double, 4> cells {};
        // Cell i fills over 0.3 s from 0.25 + i seconds: at u = 1.4 the first is full and the
        // second halfway through its step. The last is full at 3.55 s.
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = G::smooth(G::clamp01((u - (0.25 + double(i))) / 0.3)) * f;
        return battery(cells);
    }
    case Companion::candle: {
        const double w = 2 * kPi * t;
        // Sway mixes periods of 2 s and 0.8 s, while height varies by 6 percent every second, so
        // the whole flicker repeats only after 4 s. At its tallest the tip is at about y = 0.78,
        // still on the canvas.
        return candle(0.55 * std::sin(w / 2) + 0.25 * std::sin(w / 0.8), 1 + 0.06 * std::sin(w + 0.7));
    }
    case Companion::quillet:
        return mascot(mascotPose(t));
    case Companion::cat:
        // Breathing takes 6 s and the letter 3 s, so two letters rise in each breath.
        return cat(std::sin(kPi * t / 3), G::wrap(t, 3) / 3);
    case Companion::fish:
        return fish(t);
    case Companion::dog: {
        const double u = G::wrap(t, 3);
        // The tail wags only in the first 0.8 s of every 3 s, two strokes of 0.4 s whose swing
        // grows and dies away under half a sine. At u = 0.3 the angle is about -14.8 degrees.
        const double envelope = u <= 0.8 ? std::sin(kPi * u / 0.8) : 0.0;
        return dog(std::sin(kPi * t / 3), 16 * envelope * std::sin(2 * kPi * u / 0.4));
    }
    default:
        return {};
    }
}

CompanionDrawing CompanionFillingPets::still(Companion c)
{
    switch (c) {
    case Companion::hourglass: {
        CompanionDrawing d = hourglassGlass();
        // The same places the falling grains have at t = 0.15, where all three are fully opaque.
        for (const double y : {9.45, 10.55, 11.65})
            d.fill(G::circle(8, y, 0.84));
        return d;
    }
    case Companion::marbleJar:
        return marbleJar(9, 1);
    case Companion::tetris:
        // The block hangs partway down, with both it and the row fully shown.
        return tetris(6.4, 1, 1);
    case Companion::battery:
        // Three cells of four; the last is left out.
        return battery({1, 1, 1, 0});
    case Companion::candle:
        return candle(0, 1);
    case Companion::quillet:
        return mascot({});
    case Companion::cat:
        // The body is at rest, and 0.45 shows the letter close to its strongest.
        return cat(0, 0.45);
    case Companion::fish: {
        CompanionDrawing d = bowl();
        // Height and opacity are those of the moving bubble one second after its start.
        d.stroke(G::circle(10.2, 8.1, 1), 0.7, 0.4);
        addFish(d, 1, 8, 0);
        return d;
    }
    case Companion::dog:
        return dog(0, 0);
    default:
        return {};
    }
}

} // namespace quillet
