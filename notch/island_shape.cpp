/*
 * Turns an openness, a closed width, an open size and the notch geometry into the island's outline
 * as a painter path. geometry() blends the closed and open sizes into a frame and two radii, ops()
 * walks that frame counter-clockwise from its top-left corner as a list of steps, and render()
 * replays the steps, working out tangent arcs from the point it has reached. Nothing is cached, so
 * a path reflects the numbers held at the time of the call.
 */
#include "notch/island_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "notch/island_state.h"

namespace quillet {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kFlareStepDegrees = 90.0 / IslandShape::kFlareSegments;

double length(QPointF p) { return std::hypot(p.x(), p.y()); }

// Qt measures angles counter-clockwise as seen on screen, with y down.
double screenAngle(QPointF centre, QPointF p) { return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * kDegrees; }

} // namespace

IslandShape::IslandShape(double openness, double closedWidth, NotchGeometry::Size openSize, const NotchGeometry& geometry)
    : openness_(openness), closedWidth_(closedWidth), openSize_(openSize), geometry_(geometry)
{
}

IslandShape::IslandShape(const IslandState& state)
    : IslandShape(state.openness(), state.closedWidth(), state.openSize(), state.geometry())
{
}

std::array<double, 4> IslandShape::animatableData() const
{
    return {openness_, closedWidth_, openSize_.width, openSize_.height};
}

// Takes the numbers in the order animatableData() gives them, so the two must change together.
// Values are stored unchecked; geometry() bounds the openness and the closed width when it uses
// them.
void IslandShape::setAnimatableData(const std::array<double, 4>& data)
{
    openness_ = data[0];
    closedWidth_ = data[1];
    openSize_ = {data[2], data[3]};
}

IslandShape::Geometry IslandShape::geometry(const QRectF& rect) const
{
    const double h = geometry_.bodySize.height;
    const double c = NotchGeometry::kFlareFactor * h;
    // Written so that NaN also lands on closed.
    const double t = openness_ >= 1 ? 1.0 : (openness_ > 0 ? openness_ : 0.0);

    const double smallest = geometry_.bodySize.width + 2 * c;
    // The closed island is at least the notch body plus a flare on both sides. With a closed width
    // of 200, an open width of 400 and t at 0.5, the width comes to 300.
    const double closed = closedWidth_ > smallest ? closedWidth_ : smallest;
    const double width = closed + t * (openSize_.width - closed);
    const double height = h + t * (openSize_.height - h);

    Geometry g;
    g.frame = QRectF(rect.center().x() - width / 2, rect.top(), width, height);
    // The flare grows from c to 3c, held to a quarter of the width and half the height so that two
    // flares leave room for the body.
    g.topRadius = std::min(std::min(c + t * (3 * c - c), width / 4), height / 2);
    const double b = 0.34 * h + t * (0.68 * h - 0.34 * h);
    // With h at 32 the corner asks for 10.88 closed and 21.76 open. It yields to the height left
    // under the flare and to half the body width, so the two corners cannot overlap.
    g.bottomRadius = std::min(std::min(b, std::max(height - g.topRadius, 0.0)), (width - 2 * g.topRadius) / 2);
    return g;
}

std::vector<IslandShape::Op> IslandShape::ops(const QRectF& rect) const
{
    const Geometry g = geometry(rect);
    const QRectF& f = g.frame;
    const double r = g.topRadius;
    const double b = g.bottomRadius;

    std::vector<Op> out;
    // One move, 16 lines, two arcs, the right side, 16 more lines and the close: 37 steps.
    out.reserve(3 + 2 * kFlareSegments + 2);
    const auto line = [&](QPointF p) { out.push_back({Op::Kind::line, p, {}, 0}); };

    out.push_back({Op::Kind::move, f.topLeft(), {}, 0});
    // Top-left flare: a quarter circle about (minX, minY + r).
    for (int i = 1; i <= kFlareSegments; ++i) {
        // The first step is at -84.375 degrees, since -90 is the corner already reached by the
        // move. The last is at 0, the point (left + r, top + r) where the straight side begins.
        const double a = (-90.0 + i * kFlareStepDegrees) / kDegrees;
        line({f.left() + r * std::cos(a), f.top() + r + r * std::sin(a)});
    }
    out.push_back({Op::Kind::tangentArc, {f.left() + r + b, f.bottom()}, {f.left() + r, f.bottom()}, b});
    out.push_back({Op::Kind::tangentArc, {f.right() - r, f.bottom() - b}, {f.right() - r, f.bottom()}, b});
    line({f.right() - r, f.top() + r});
    // Top-right flare: a quarter circle about (maxX, minY + r).
    for (int i = 1; i <= kFlareSegments; ++i) {
        const double a = (180.0 + i * kFlareStepDegrees) / kDegrees;
        line({f.right() + r * std::cos(a), f.top() + r + r * std::sin(a)});
    }
    out.push_back({Op::Kind::close, {}, {}, 0});
    return out;
}

QPainterPath IslandShape::path(const QRectF& rect) const { return render(ops(rect)); }

IslandShape::Arc IslandShape::tangentArc(QPointF from, QPointF corner, QPointF to, double radius)
{
    Arc arc;
    arc.start = corner;
    arc.end = corner;
    arc.radius = radius;
    const QPointF a = from - corner;
    const QPointF c = to - corner;
    const double la = length(a);
    const double lc = length(c);
    // The negated test also catches a NaN radius; a zero length would be a divisor below.
    if (!(radius > 0) || la == 0 || lc == 0)
        return arc;
    const QPointF u = a / la;
    const QPointF v = c / lc;
    const double cosine = std::clamp(QPointF::dotProduct(u, v), -1.0, 1.0);
    const double angle = std::acos(cosine); // between the two lines at the corner
    // Collinear lines have no circle tangent to both.
    if (angle < 1e-9 || std::numbers::pi - angle < 1e-9)
        return arc;
    // For the corner (0, 10) between (0, 0) and (10, 10) with radius 4, the angle is 90 degrees
    // and along is 4. The tangent points are (0, 6) and (4, 10), the centre (4, 6).
    const double along = radius / std::tan(angle / 2);
    arc.start = corner + u * along;
    arc.end = corner + v * along;
    const QPointF bisector = (u + v) / length(u + v);
    arc.centre = corner + bisector * (radius / std::sin(angle / 2));
    arc.startDegrees = screenAngle(arc.centre, arc.start);
    // Angles from atan2 jump at 180 degrees: a start of 180 and an end of -90 give -270, which
    // becomes 90 below.
    double sweep = screenAngle(arc.centre, arc.end) - arc.startDegrees;
    // The tangent arc is always the short way round.
    while (sweep > 180)
        sweep -= 360;
    while (sweep < -180)
        sweep += 360;
    arc.sweepDegrees = sweep;
    arc.degenerate = false;
    return arc;
}

QPainterPath IslandShape::render(const std::vector<Op>& ops)
{
    QPainterPath path;
    // Follows the path's end point, because a tangent arc depends on where the previous step
    // stopped.
    QPointF current;
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Kind::move:
            path.moveTo(op.to);
            current = op.to;
            break;
        case Op::Kind::line:
            path.lineTo(op.to);
            current = op.to;
            break;
        case Op::Kind::tangentArc: {
            const Arc arc = tangentArc(current, op.corner, op.to, op.radius);
            if (arc.degenerate) {
                path.lineTo(op.corner);
                current = op.corner;
            } else {
                // arcTo draws the straight part to the first tangent point.
                const QRectF box(arc.centre.x() - arc.radius, arc.centre.y() - arc.radius, 2 * arc.radius,
                    2 * arc.radius);
                path.arcTo(box, arc.startDegrees, arc.sweepDegrees);
                current = arc.end;
            }
            break;
        }
        case Op::Kind::close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

} // namespace quillet
