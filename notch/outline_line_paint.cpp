#include "notch/outline_line_paint.h"

#include <QColor>

namespace quillet {

OutlinePath::Rect OutlineLinePaint::rect(const QRectF& bounds)
{
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

OutlinePath OutlineLinePaint::path(
    const IslandShape& shape, const QRectF& bounds, double lineWidth, double scale, double tail)
{
    const IslandShape::Geometry g = shape.geometry(bounds);
    OutlinePath out;
    out.island = {rect(g.frame), g.topRadius, g.bottomRadius};
    out.lineWidth = lineWidth;
    out.scale = scale;
    out.tail = tail;
    return out;
}

QPainterPath OutlineLinePaint::painterPath(const OutlinePath& path, const QRectF& bounds)
{
    std::vector<IslandShape::Op> ops;
    for (const OutlinePath::Op& op : path.ops(rect(bounds))) {
        IslandShape::Op o;
        switch (op.kind) {
        case OutlinePath::Op::Kind::move: o.kind = IslandShape::Op::Kind::move; break;
        case OutlinePath::Op::Kind::line: o.kind = IslandShape::Op::Kind::line; break;
        case OutlinePath::Op::Kind::tangentArc: o.kind = IslandShape::Op::Kind::tangentArc; break;
        }
        o.to = {op.to.x, op.to.y};
        o.corner = {op.corner.x, op.corner.y};
        o.radius = op.radius;
        ops.push_back(o);
    }
    return IslandShape::render(ops);
}

QLinearGradient OutlineLinePaint::gradient(const std::vector<LineColours::GradientStop>& stops, const QRectF& bounds)
{
    QLinearGradient gradient(bounds.left(), 0, bounds.right(), 0);
    QGradientStops qstops;
    for (const LineColours::GradientStop& s : stops)
        qstops.append({s.location, QColor::fromRgbF(float(s.colour.red), float(s.colour.green), float(s.colour.blue),
                                      float(s.alpha))});
    // Qt wants the stops in order; coinciding ones carry the same colour here.
    gradient.setStops(qstops);
    return gradient;
}

} // namespace quillet
