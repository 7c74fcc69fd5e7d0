/*
 * Builds the line that runs round the island, from the tip of one ear, down and along the bottom,
 * to the tip of the other. frame() places the edges on the pixel grid, ops() turns them into
 * drawing steps, and flattened() replays those steps as points, which length() adds up. y grows
 * downwards here. The gradient span and the trimming use the same notion of a tail, a straight run
 * beyond each ear tip, so a change to the tails concerns all of them.
 */
#include "core/outline_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

namespace {

double distance(OutlinePoint a, OutlinePoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

OutlinePoint lerp(OutlinePoint a, OutlinePoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Guards the divisions by scale in pixelAligned.
double usableScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0; }

// A cubic's points at 1/24 ... 24/24 of its parameter.
void addCubic(std::vector<OutlinePoint>& out, OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3)
{
    // Starts at 1 because the caller has already added p0, as the arc's start or the previous
    // piece's end; 0 would repeat it.
    for (int j = 1; j <= OutlinePath::kCurvePoints; ++j) {
        const double s = static_cast<double>(j) / OutlinePath::kCurvePoints;
        const double u = 1 - s;
        const double a = u * u * u;
        const double b = 3 * u * u * s;
        const double c = 3 * u * s * s;
        const double d = s * s * s;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

// The arc tangent to the line from `from` to `corner` and to the line from
// `corner` to `to`, the short way round, as cubics of at most 90° each;
// a straight line to the corner when no such circle exists.
OutlinePoint addTangentArc(std::vector<OutlinePoint>& out, OutlinePoint from, OutlinePoint corner, OutlinePoint to,
    double radius)
{
    const double la = distance(corner, from);
    const double lc = distance(corner, to);
    // A zero length would divide by zero below. The returned point is where the next step begins.
    if (!(radius > 0) || la == 0 || lc == 0) {
        out.push_back(corner);
        return corner;
    }
    const OutlinePoint u {(from.x - corner.x) / la, (from.y - corner.y) / la};
    const OutlinePoint v {(to.x - corner.x) / lc, (to.y - corner.y) / lc};
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const double angle = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
    // Doubling back or going straight on leaves no corner to round, and the tangent or the
    // bisector below would vanish.
    if (angle < 1e-9 || std::numbers::pi - angle < 1e-9) {
        out.push_back(corner);
        return corner;
    }
    // Distance from the corner to each tangent point. At a right angle tan 45° is 1, so a radius
    // of 8 starts the arc 8 before the corner.
    const double along = radius / std::tan(angle / 2);
    const OutlinePoint start {corner.x + u.x * along, corner.y + u.y * along};
    const OutlinePoint end {corner.x + v.x * along, corner.y + v.y * along};
    const double bl = std::hypot(u.x + v.x, u.y + v.y);
    const double centreAlong = radius / std::sin(angle / 2);
    // u + v points along the bisector, and dividing by its length bl makes it a unit vector.
    const OutlinePoint centre {corner.x + (u.x + v.x) / bl * centreAlong, corner.y + (u.y + v.y) / bl * centreAlong};
    out.push_back(start);

    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    double sweep = std::atan2(end.y - centre.y, end.x - centre.x) - a0;
    // The difference of two atan2 angles can be the long way round: from 170° to -170° is -340°,
    // which becomes 20°.
    while (sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    while (sweep < -std::numbers::pi)
        sweep += 2 * std::numbers::pi;
    // The tolerance keeps a quarter turn that rounded slightly above 90° in one piece.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double delta = sweep / pieces;
    // Handle length for a cubic that approximates an arc, about 0.552 of the radius for a quarter
    // turn. It takes the sign of the sweep, so the handles below point the right way in both
    // directions.
    const double k = 4.0 / 3.0 * std::tan(delta / 4) * radius;
    for (int i = 0; i < pieces; ++i) {
        const double a = a0 + delta * i;
        const double b = a + delta;
        const OutlinePoint p0 {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        const OutlinePoint p3 {centre.x + radius * std::cos(b), centre.y + radius * std::sin(b)};
        const OutlinePoint p1 {p0.x - k * std::sin(a), p0.y + k * std::cos(a)};
        const OutlinePoint p2 {p3.x + k * std::sin(b), p3.y - k * std::cos(b)};
        addCubic(out, p0, p1, p2, p3);
    }
    return end;
}

} // namespace

double pixelAligned(double value, double width, double scale)
{
    scale = usableScale(scale);
    const double pixels = std::round(width * scale);
    // A line an odd number of pixels wide is sharp when centred on a pixel's middle, an even one
    // on a boundary: at scale 1, 10.2 goes to 10.5 for width 1 and to 10 for width 2.
    if (std::fmod(std::abs(pixels), 2.0) == 1.0)
        return (std::round(value * scale - 0.5) + 0.5) / scale;
    return std::round(value * scale) / scale;
}

std::vector<OutlinePoint> evenlySpaced(const std::vector<OutlinePoint>& points, double spacing)
{
    // A spacing that is not positive would never move on along the line.
    if (points.size() < 2 || !std::isfinite(spacing) || !(spacing > 0))
        return points;
    std::vector<OutlinePoint> out {points.front()};
    double sinceLast = 0; // arc length from the last point added
    for (std::size_t i = 1; i < points.size(); ++i) {
        const OutlinePoint a = points[i - 1];
        const OutlinePoint b = points[i];
        const double length = distance(a, b);
        if (length == 0)
            continue;
        // Carries the leftover across corners: with spacing 4 and segments of 10, points fall at 4
        // and 8, then 2 into the next segment.
        double at = spacing - sinceLast;
        // Negative so that a segment too short for a point adds its whole length to sinceLast.
        double lastAt = -sinceLast;
        while (at <= length) {
            out.push_back(lerp(a, b, at / length));
            lastAt = at;
            at += spacing;
        }
        sinceLast = length - lastAt;
    }
    // Keeps the exact end, so the last gap may be shorter than the spacing.
    if (!(out.back() == points.back()))
        out.push_back(points.back());
    return out;
}

OutlinePath::Frame OutlinePath::frame(const Rect& bounds) const
{
    // Moving the centre line out by half the width puts the stroke's inner edge on the island's
    // sides and bottom, before alignment. The radii change by the same half, the ears' shrinking
    // and the corners' growing, to stay concentric.
    const double h = lineWidth / 2;
    const auto aligned = [&](double v) { return pixelAligned(v, lineWidth, scale); };
    const Rect& g = island.frame;
    Frame f;
    f.left = aligned(g.x + island.topRadius - h);
    f.right = aligned(h + g.x + g.width - island.topRadius);
    f.bottom = aligned(h + g.y + g.height);
    f.top = aligned(h + bounds.y);
    f.earRadius = std::max(island.topRadius - h, 0.0);
    // Limited by the height below the ear and by half the width, so the two corners cannot
    // overlap.
    f.cornerRadius = std::max(
        std::min({f.bottom - (f.earRadius + f.top), (f.right - f.left) / 2, h + island.bottomRadius}), 0.0);
    return f;
}

std::vector<OutlinePath::Op> OutlinePath::ops(const Rect& bounds) const
{
    const Frame f = frame(bounds);
    const double r = f.earRadius;
    const double x0 = f.left - r;
    const double x1 = f.right + r;
    const double m = f.top + r;
    const double cr = f.cornerRadius;
    std::vector<Op> out;
    const auto line = [&](double x, double y) { out.push_back({Op::Kind::line, {x, y}, {}, 0}); };
    if (tail > 0) {
        out.push_back({Op::Kind::move, {x0 - tail, f.top}, {}, 0});
        line(x0, f.top);
    } else {
        out.push_back({Op::Kind::move, {x0, f.top}, {}, 0});
    }
    for (int k = 1; k <= kEarSegments; ++k) {
        // Runs from 0 to 90° about (x0, m), ending at (f.left, m), where the side begins.
        const double theta = k * std::numbers::pi / (2 * kEarSegments);
        line(x0 + r * std::sin(theta), m - r * std::cos(theta));
    }
    // The side and the bottom edge need no line of their own: each arc is joined to the point
    // before it by a straight line.
    out.push_back({Op::Kind::tangentArc, {f.left + cr, f.bottom}, {f.left, f.bottom}, cr});
    out.push_back({Op::Kind::tangentArc, {f.right, f.bottom - cr}, {f.right, f.bottom}, cr});
    line(f.right, m);
    for (int k = 1; k <= kEarSegments; ++k) {
        const double phi = k * std::numbers::pi / (2 * kEarSegments);
        line(x1 - r * std::cos(phi), m - r * std::sin(phi));
    }
    if (tail > 0)
        line(x1 + tail, f.top);
    return out;
}

std::array<double, 4> OutlinePath::gradientSpan(const Rect& bounds) const
{
    if (!(bounds.width > 0))
        return {0, 1, 0, 1};
    const Frame f = frame(bounds);
    const double w = bounds.width;
    const double x = bounds.x;
    // As fractions of the bounds' width, first without the tails, then with them: ear tips at 100
    // and 300 of 400 with tails of 20 give 0.25, 0.75, 0.2, 0.8.
    return {(f.left - f.earRadius - x) / w, (f.right + f.earRadius - x) / w,
        (f.left - f.earRadius - tail - x) / w, (f.right + f.earRadius + tail - x) / w};
}

std::vector<OutlinePoint> OutlinePath::flattened(const Rect& bounds) const
{
    std::vector<OutlinePoint> out;
    // The pen's position, which an arc needs as its starting side; ops() opens with a move, so it
    // is set before any arc.
    OutlinePoint current;
    for (const Op& op : ops(bounds)) {
        switch (op.kind) {
        case Op::Kind::move:
        case Op::Kind::line:
            out.push_back(op.to);
            current = op.to;
            break;
        case Op::Kind::tangentArc:
            current = addTangentArc(out, current, op.corner, op.to, op.radius);
            break;
        }
    }
    return out;
}

double OutlinePath::length(const Rect& bounds) const
{
    const auto points = flattened(bounds);
    double sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += distance(points[i - 1], points[i]);
    return sum;
}

double OutlinePath::trimEnd(double f, double body, double tail)
{
    if (!std::isfinite(f) || !(f > 0))
        return 0;
    if (f >= 1)
        return 1;
    tail = std::max(tail, 0.0);
    if (body + 2 * tail <= 0)
        return f;
    // Turns a share of the body into a share of the whole path, tails included: with body 200 and
    // tail 20, 0.25 gives 70 / 240, about 0.29. The first tail thus shows in full as soon as f is
    // above 0, and the last only at 1.
    return (f * body + tail) / (body + 2 * tail);
}

} // namespace quillet
