/*
 * Draws the cooking and growing companions as functions of time. drawing() turns t into angles,
 * phases and strengths and hands them to one builder per companion; still() calls the same
 * builders with fixed values, where a null angle means that nothing is turned. A builder appends
 * its parts from back to front, often collecting the moving ones apart so that one transform
 * carries them together. The tree's crown and the moon's crescent are computed on first use and
 * then shared unchanged; nothing else is kept between calls.
 */
#include "core/companion_cooking_growing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/companion_geometry.h"

namespace quillet {

namespace {

using G = CompanionGeometry;
using Part = CompanionDrawing::Part;
constexpr double kPi = std::numbers::pi;
constexpr double kSteamWidth = 1.05;

VectorPath cubic(VectorPoint from, VectorPoint c1, VectorPoint c2, VectorPoint to)
{
    VectorPath path;
    path.moveTo(from.x, from.y);
    path.cubicTo(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    return path;
}

// Wisps grow small → middle at 1 s → full at 2 s, each step over 0.35 s,
// and start small again every 3 s while the full ones fade out.
void addSteam(CompanionDrawing& d, const std::vector<VectorPath>& wisps, double t)
{
    constexpr double small = 0.42, middle = 0.71, full = 1.0, step = 0.35;
    const double u = G::wrap(t, 3);
    // The phase is the whole second, 0, 1 or 2; the cap keeps it at 2 should u ever come out as 3.
    const int n = std::min(int(u), 2);
    for (const VectorPath& wisp : wisps) {
        if (n == 0) {
            // Two sets overlap here: the full wisps fade from 0.5 to 0 while the small ones fade
            // in. u / step goes on to about 2.86, so the hold after 0.35 s relies on G::smooth
            // staying at 1 for larger input.
            const double p = G::smooth(u / step);
            d.stroke(wisp, kSteamWidth, (1 - p) * 0.5);
            d.stroke(wisp.trimmed(small), kSteamWidth, p * 0.5);
        } else {
            const double p = G::smooth((u - n) / step);
            // The fraction of each wisp shown, starting where the phase before ended so that
            // nothing jumps: in phase 1, a p of 0.5 gives 0.42 + 0.5 * 0.29 = 0.565.
            const double length = n == 1 ? small + p * (middle - small) : middle + p * (full - middle);
            d.stroke(wisp.trimmed(length), kSteamWidth, 0.5);
        }
    }
}

// The moving parts built apart, then turned or scaled into the drawing.
CompanionDrawing moved(CompanionDrawing fixed, const CompanionDrawing& moving, const VectorTransform* transform)
{
    // Either way the moving parts land after the fixed ones and so on top. Null copies the
    // coordinates exactly, without an identity transform.
    if (transform)
        fixed.addTransformed(moving.parts, *transform);
    else
        fixed.parts.insert(fixed.parts.end(), moving.parts.begin(), moving.parts.end());
    return fixed;
}

// The steam has its own time, apart from the angle, so the still bowl can show wisps part grown.
// They go in first, below the bowl, and do not rock with it.
CompanionDrawing noodles(double steamAt, const double* degrees)
{
    CompanionDrawing d;
    addSteam(d, {cubic({5.4, 6.3}, {4.3, 4.55}, {6.5, 3.05}, {5.4, 1.3}), cubic({7.6, 5.7}, {6.5, 4.335}, {8.7, 3.165}, {7.6, 1.8})},
        steamAt);
    CompanionDrawing bowl;
    bowl.stroke(G::segment(1.6, 9.2, 14.4, 9.2), 1.25);
    VectorPath body;
    body.moveTo(2.3, 9.2);
    body.cubicTo(2.6, 12, 4, 13.7, 6, 14.2);
    body.lineTo(10, 14.2);
    body.cubicTo(12, 13.7, 13.4, 12, 13.7, 9.2);
    bowl.stroke(body, 1.25);
    bowl.stroke(cubic({3.4, 9.2}, {4.2, 6.2}, {11.8, 6.2}, {12.6, 9.2}), 1.25);
    bowl.stroke(G::segment(8.8, 8, 12.6, 1.8), 1.1);
    bowl.stroke(G::segment(10.6, 8.4, 14.2, 3.4), 1.1);
    if (!degrees)
        return moved(d, bowl, nullptr);
    const VectorTransform turn = VectorTransform::rotation(*degrees, 8, 11.5);
    return moved(d, bowl, &turn);
}

CompanionDrawing soupPot(double t)
{
    CompanionDrawing d;
    d.stroke(G::vessel(3, 8.6, 14.6, 13), 1.25);
    d.stroke(G::segment(2.1, 8.6, 13.9, 8.6), 1.25);
    d.stroke(G::segment(1.1, 10.3, 3, 10.3), 1.25);
    d.stroke(G::segment(13, 10.3, 14.9, 10.3), 1.25);
    addSteam(d,
        {cubic({5.3, 7.2}, {4.2, 5.31}, {6.4, 3.69}, {5.3, 1.8}), cubic({8, 6.9}, {6.9, 4.94}, {9.1, 3.26}, {8, 1.3}),
            cubic({10.7, 7.2}, {9.6, 5.31}, {11.8, 3.69}, {10.7, 1.8})},
        t);
    return d;
}

CompanionDrawing tea(double steamAt, const double* degrees)
{
    CompanionDrawing d;
    d.stroke(G::vessel(5, 6.4, 14.8, 12.4), 1.25);
    d.stroke(G::segment(4.4, 6.4, 13, 6.4), 1.25);
    d.stroke(cubic({5, 8.2}, {1.7, 8}, {1.7, 12.4}, {5, 12.2}), 1.25);
    d.stroke(G::segment(5.9, 8.5, 11.5, 8.5), 0.85, 0.5);
    d.stroke(G::segment(10.6, 8.5, 12.4, 6.4), 0.85);
    addSteam(d, {cubic({7.4, 5.1}, {6.3, 3.63}, {8.5, 2.37}, {7.4, 0.9}), cubic({10, 5.1}, {8.9, 3.63}, {11.1, 2.37}, {10, 0.9})},
        steamAt);
    CompanionDrawing tag;
    VectorPath string;
    string.moveTo(12.4, 6.4);
    string.quadTo(13.5, 6.6, 13.5, 8.8);
    tag.stroke(string, 0.85);
    VectorPath card;
    card.addRoundedRect(12.5, 8.8, 2, 2.4, 0.4);
    tag.fill(card);
    if (!degrees)
        return moved(d, tag, nullptr);
    // The pivot is the point where the string starts on the rim, so that end stays put while
    // string and card swing.
    const VectorTransform swing = VectorTransform::rotation(*degrees, 12.4, 6.4);
    return moved(d, tag, &swing);
}

// Shared by coffee() and still(), which each add their own drop on top.
CompanionDrawing coffeeBase()
{
    CompanionDrawing d;
    d.stroke(G::polyline({{3.6, 1.6}, {12.4, 1.6}, {9.5, 5.2}, {6.5, 5.2}}, true), 1.25);
    d.stroke(G::vessel(3.8, 8.6, 14.8, 12.2), 1.25);
    d.stroke(cubic({12.2, 9.8}, {15, 9.6}, {15, 13.2}, {12.2, 13}), 1.25);
    d.stroke(G::segment(4.6, 11.2, 11.4, 11.2), 0.85, 0.5);
    return d;
}

// A drop forms under the dripper, falls and rings the coffee every 1.5 s.
CompanionDrawing coffee(double t)
{
    CompanionDrawing d = coffeeBase();
    const double u = G::wrap(t, 1.5);
    if (u < 0.35) {
        // G::circle takes a diameter, hence 2 * r: the drop swells to 1.4, the size it keeps while
        // falling, so nothing jumps at 0.35 s.
        const double r = 0.7 * G::smooth(u / 0.35);
        d.fill(G::circle(8, 5.9, 2 * r));
    } else if (u < 0.85) {
        // p covers the half second of the fall, and its square speeds the drop up: at u = 0.6 p is
        // 0.5 and the drop is at 7.05, a quarter of the way from 5.9 to 10.5.
        const double p = G::clamp01((u - 0.35) * 2);
        d.fill(G::circle(8, 5.9 + 4.6 * p * p, 1.4));
    } else if (u < 1.25) {
        const double p = G::clamp01((u - 0.85) / 0.4);
        // The landed drop fades over the first quarter of the ripple's time, 0.1 s.
        if (4 * p <= 1)
            d.fill(G::circle(8, 10.5, 1.4), 1 - 4 * p);
        // The ripple widens from 1 to 4 about x = 8, centred on the coffee line at y = 11.2.
        const double w = 1 + 3 * G::smooth(p);
        VectorPath ripple;
        ripple.addEllipse(8 - w / 2, 10.85, w, 0.7);
        // The ripple fades in over the first fifth and out over the whole span, strongest at p =
        // 0.2 with 0.8. From 1.25 s to 1.5 s only the base is left.
        d.stroke(ripple, 0.85, (1 - p) * std::min(1.0, 5 * p));
    }
    return d;
}

CompanionDrawing bread(double s)
{
    CompanionDrawing d;
    d.stroke(G::polyline({{2.4, 9.8}, {3.4, 14.8}, {12.6, 14.8}, {13.6, 9.8}}, false), 1.25);
    CompanionDrawing dough;
    dough.stroke(cubic({3, 9.8}, {3.6, 4.6}, {12.4, 4.6}, {13, 9.8}), 1.25);
    VectorPath scores = G::segment(5.6, 7.9, 6.6, 7.1);
    scores.append(G::segment(7.6, 7.9, 8.6, 7.1));
    scores.append(G::segment(9.6, 7.9, 10.6, 7.1));
    dough.stroke(scores, 0.85, 0.5);
    if (s == 0)
        return moved(d, dough, nullptr);
    // s runs from -1 to 1. The pivot lies on the tin's edge at y = 9.8, so the dough stays seated
    // there: s = 1 makes it 1.02 times as wide and 1.1 times as high.
    const VectorTransform rise = VectorTransform::scale(1 + 0.02 * s, 1 + 0.1 * s, 8, 9.8);
    return moved(d, dough, &rise);
}

// Base B to tip T, h wide on each side at its middle.
VectorPath leaf(VectorPoint b, VectorPoint t, double h)
{
    const double dx = t.x - b.x, dy = t.y - b.y;
    // The floor keeps the divisions below finite when base and tip coincide.
    const double length = std::max(std::hypot(dx, dy), 0.001);
    const double nx = -dy / length, ny = dx / length;
    const double mx = (b.x + t.x) / 2, my = (b.y + t.y) / 2;
    VectorPath path;
    path.moveTo(b.x, b.y);
    // A quadratic curve passes halfway between its chord's middle and its control point, so the
    // control sits 2 * h out to make the leaf bulge by h: for 1.6 it is 3.2 away.
    path.quadTo(mx + 2 * h * nx, my + 2 * h * ny, t.x, t.y);
    path.quadTo(mx - 2 * h * nx, my - 2 * h * ny, b.x, b.y);
    path.close();
    return path;
}

CompanionDrawing plant(const double* degrees)
{
    CompanionDrawing d;
    d.stroke(G::polyline({{4.4, 10.6}, {11.6, 10.6}, {10.5, 14.8}, {5.5, 14.8}}, true), 1.25);
    CompanionDrawing sway;
    sway.stroke(cubic({8, 10.6}, {7.6, 8}, {8.6, 5}, {8.2, 3.4}), 1.25);
    sway.stroke(leaf({7.9, 8.4}, {3.6, 6.4}, 1.6), 1.25);
    sway.stroke(leaf({8.3, 6.2}, {12.6, 4.2}, 1.6), 1.25);
    sway.stroke(leaf({8.2, 3.4}, {9.6, 1.2}, 0.9), 1.25);
    if (!degrees)
        return moved(d, sway, nullptr);
    // Turning about the stem's foot on the pot's rim keeps the plant rooted while the pot stands
    // still.
    const VectorTransform turn = VectorTransform::rotation(*degrees, 8, 10.6);
    return moved(d, sway, &turn);
}

// r is a radius, unlike the size passed to G::circle.
struct Circle {
    double x, y, r;
};

// The crossing of two circles with the smaller y (or, `upper` false, the larger).
VectorPoint crossing(const Circle& a, const Circle& b, bool upper)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    // Distance from a's centre, along the line to b's, to the chord through both crossings. For
    // the crown's left and middle circles d is about 3.69, giving 1.53 here and a half chord h of
    // 2.23. The centres must differ, or d is 0 and divides.
    const double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
    // The floor at 0 absorbs a negative rounding result for circles that just touch; both
    // crossings then fall together.
    const double h = std::sqrt(std::max(a.r * a.r - along * along, 0.0));
    const double px = a.x + along * dx / d, py = a.y + along * dy / d;
    const VectorPoint one {px + h * dy / d, py - h * dx / d}, two {px - h * dy / d, py + h * dx / d};
    return (one.y < two.y) == upper ? one : two;
}

// The result lies between -pi and pi and, with y downward, grows clockwise on screen. Callers add
// whole turns to choose which way an arc runs.
double angleOn(const Circle& c, VectorPoint p) { return std::atan2(p.y - c.y, p.x - c.x); }

// The upper outline of three circles, closed by the straight bottom edge.
const VectorPath& crown()
{
    static const VectorPath path = [] {
        const Circle l {5.2, 6.8, 2.7}, m {8, 4.4, 3.1}, r {10.8, 6.8, 2.7};
        const VectorPoint p = crossing(l, m, true), q = crossing(m, r, true);
        VectorPath out;
        // The arc runs clockwise from 120 degrees, at the lower left, to p. atan2 gives about -96
        // for p; the added turn makes it 264, and without it the arc would go back round the right
        // side.
        out.addArcPolyline(48, 2 * kPi / 3, angleOn(l, p) + 2 * kPi, l.x, l.y, l.r);
        const double mp = angleOn(m, p);
        double mq = angleOn(m, q);
        while (mq < mp)
            mq += 2 * kPi;
        out.addArcPolyline(48, mp, mq, m.x, m.y, m.r, true);
        // q is at about -84 degrees on this circle. The loops bring it to 276, so the arc
        // continues clockwise to 420, which is 60 degrees at the lower right, level with the start
        // of the outline.
        double rq = angleOn(r, q);
        while (rq < kPi / 3)
            rq += 2 * kPi;
        while (rq > 7 * kPi / 3)
            rq -= 2 * kPi;
        out.addArcPolyline(48, rq, 7 * kPi / 3, r.x, r.y, r.r, true);
        out.close();
        return out;
    }();
    return path;
}

CompanionDrawing tree(const double* degrees)
{
    CompanionDrawing d;
    d.stroke(G::segment(2.6, 15, 13.4, 15), 0.85, 0.5);
    d.stroke(G::segment(8, 15, 8, 10.4), 1.4);
    d.stroke(G::segment(8, 12.6, 9.5, 11.3), 0.85);
    if (!degrees) {
        d.stroke(crown(), 1.25);
        return d;
    }
    // transformed() gives a new path, so the shared crown stays as built. The pivot is the top of
    // the trunk, which does not move.
    d.stroke(crown().transformed(VectorTransform::rotation(*degrees, 8, 10.4)), 1.25);
    return d;
}

bool inside(const Circle& c, VectorPoint p) { return std::hypot(p.x - c.x, p.y - c.y) < c.r; }

// From a0, the way round to a1 whose middle lies inside (or outside) `test`.
void arcTowards(VectorPath& path, const Circle& on, double a0, double a1, const Circle& test, bool middleInside, bool join)
{
    // The two loops put end within one turn after a0, which makes the clockwise way the first
    // candidate; equal angles count as a full turn.
    double end = a1;
    while (end <= a0)
        end += 2 * kPi;
    while (end > a0 + 2 * kPi)
        end -= 2 * kPi;
    const double mid = (a0 + end) / 2;
    const VectorPoint m {on.x + on.r * std::cos(mid), on.y + on.r * std::sin(mid)};
    // The middle of the candidate decides. For the crescent's outer arc, -95 to 25 degrees has its
    // middle inside the other circle, so end becomes -335 and the arc goes 240 degrees the other
    // way.
    if (inside(test, m) != middleInside)
        end -= 2 * kPi;
    path.addArcPolyline(48, a0, end, on.x, on.y, on.r, join);
}

// The part of circle A outside circle B.
const VectorPath& crescent()
{
    static const VectorPath path = [] {
        const Circle a {7.4, 8.6, 6}, b {10, 6.8, 5.2};
        const VectorPoint x1 = crossing(a, b, true), x2 = crossing(a, b, false);
        VectorPath out;
        // Out along A from the upper crossing to the lower, then back along B to the start. The
        // second arc must begin where the first ends for the outline to join.
        arcTowards(out, a, angleOn(a, x1), angleOn(a, x2), b, false, false);
        arcTowards(out, b, angleOn(b, x2), angleOn(b, x1), a, true, true);
        out.close();
        return out;
    }();
    return path;
}

CompanionDrawing moon(double g, double k)
{
    CompanionDrawing d;
    d.fill(crescent(), 0.1 + 0.22 * g);
    d.stroke(crescent(), 1.25);
    // Half the length of the sparkle's arms, from 0.9 at k = 0 to 1.6 at k = 1; their opacity
    // rises along with it.
    const double e = 0.9 + 0.7 * k;
    d.stroke(G::segment(13.2, 3 - e, 13.2, 3 + e), 0.85, 0.55 + 0.45 * k);
    d.stroke(G::segment(13.2 - e, 3, 13.2 + e, 3), 0.85, 0.55 + 0.45 * k);
    return d;
}

// The order matters: the joins below and the strengths in k refer to stars by index.
constexpr std::array<VectorPoint, 7> kStars {{{1.8, 3.4}, {4.6, 4.4}, {7.4, 6.2}, {9.4, 8.4}, {9.4, 12.6}, {14, 13.2}, {14.2, 9}}};

CompanionDrawing constellation(const std::array<double, 7>& k)
{
    CompanionDrawing d;
    constexpr std::array<std::pair<int, int>, 7> joins {{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}};
    VectorPath lines;
    for (const auto& [i, j] : joins) {
        const VectorPoint a = kStars[i], b = kStars[j];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        // Each end stops 1.3 short, the radius of a star at full strength, so lines never run
        // under a dot. A join must therefore be longer than 2.6; the shortest here is about 2.97.
        lines.append(G::segment(a.x + 1.3 * ux, a.y + 1.3 * uy, b.x - 1.3 * ux, b.y - 1.3 * uy));
    }
    d.stroke(lines, 0.7, 0.5);
    for (std::size_t i = 0; i < kStars.size(); ++i)
        d.fill(G::circle(kStars[i].x, kStars[i].y, 2 * (0.75 + 0.55 * k[i])), 0.8 + 0.2 * k[i]);
    return d;
}

} // namespace

// The category alone decides, so a companion newly put in either category also needs a case in
// both switches below, or its drawing is empty.
bool CompanionCookingGrowing::draws(Companion c)
{
    const CompanionCategory category = companionCategory(c);
    return category == CompanionCategory::cooking || category == CompanionCategory::growing;
}

CompanionDrawing CompanionCookingGrowing::drawing(Companion c, double t)
{
    // One swing to and fro takes 6 s and passes through 0 at t = 0.
    const double sway = std::sin(kPi * t / 3);
    switch (c) {
    case Companion::noodles: {
        const double degrees = 4 * sway;
        return noodles(t, &degrees);
    }
    case Companion::soupPot:
        return soupPot(t);
    case Companion::tea: {
        const double degrees = 7 * sway;
        return tea(t, &degrees);
    }
    case Companion::coffee:
        return coffee(t);
    case Companion::bread:
        return bread(sway);
    case Companion::plant: {
        const double degrees = 4 * sway;
        return plant(&degrees);
    }
    case Companion::tree: {
        const double degrees = 3 * sway;
        return tree(&degrees);
    }
    case Companion::moon: {
        const double u = G::wrap(t, 3);
        // The glow follows the 6 s swing between 0 and 1, while the sparkle flares for 1.4 s of
        // every 3 s, peaking at 0.7 s.
        return moon(0.5 + 0.5 * sway, u <= 1.4 ? std::sin(kPi * u / 1.4) : 0.0);
    }
    case Companion::constellation: {
        std::array<double, 7> k {};
        for (std::size_t i = 0; i < k.size(); ++i) {
            // Each star starts 0.6 s after the one before, and seven such delays fill the 4.2 s
            // loop, so the wave runs round without a gap. At t = 0.9 stars 0 and 1 are both at
            // about 0.71, one fading, the other rising.
            const double d = G::wrap(t - 0.6 * double(i), 4.2);
            k[i] = d <= 1.2 ? std::sin(kPi * d / 1.2) : 0.0;
        }
        return constellation(k);
    }
    default:
        return {};
    }
}

CompanionDrawing CompanionCookingGrowing::still(Companion c)
{
    switch (c) {
    case Companion::noodles:
        // At 1.5 s the steam is past its second step, so the still shows wisps of middle length.
        return noodles(1.5, nullptr);
    case Companion::soupPot:
        return soupPot(1.5);
    case Companion::tea:
        return tea(1.5, nullptr);
    case Companion::coffee: {
        CompanionDrawing d = coffeeBase();
        // The drop at full size just before it falls, as coffee() has it at 0.35 s.
        d.fill(G::circle(8, 5.9, 1.4));
        return d;
    }
    case Companion::bread:
        return bread(0);
    case Companion::plant:
        return plant(nullptr);
    case Companion::tree:
        return tree(nullptr);
    case Companion::moon:
        return moon(0.5, 0.4);
    case Companion::constellation:
        return constellation({});
    default:
        return {};
    }
}

} // namespace quillet
