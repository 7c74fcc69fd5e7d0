/*
 * Translates between Qt's rectangles, paths, pens and colours and the focus line's own geometry
 * and colour types, keeping no state. An island shape goes through path() to an OutlinePath, and
 * painterPath() turns that path's ops into Qt drawing. spanGradient() asks the path for its span,
 * lays the stops on it and lets gradient() build the brush. The bounds are passed in again at
 * these steps, so a caller must use the same ones throughout or colours and outline drift apart.
 */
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
    // The island's rectangle is the frame the shape works out for these bounds, not the bounds
    // themselves.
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
        // No default catches a new kind of op, so one added to OutlinePath needs its case here.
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
    // Both ends share y 0, so the colour varies with x alone and the height of the bounds plays no
    // part.
    QLinearGradient gradient(bounds.left(), 0, bounds.right(), 0);
    QGradientStops qstops;
    for (const LineColours::GradientStop& s : stops)
        qstops.append({s.location, QColor::fromRgbF(float(s.colour.red), float(s.colour.green), float(s.colour.blue),
                                      float(s.alpha))});
    // Qt wants the stops in order; coinciding ones carry the same colour here.
    gradient.setStops(qstops);
    return gradient;
}

QLinearGradient OutlineLinePaint::spanGradient(
    const std::vector<LineColours::GradientStop>& stops, const OutlinePath& path, const QRectF& bounds)
{
    const auto span = path.gradientSpan(rect(bounds));
    std::vector<LineColours::GradientStop> laid = LineColours::spanStops(stops, span[0], span[1], span[2], span[3]);
    // The wick's line comes in with one stop. Doubling a lone stop gives gradient() two at the
    // same place and in the same colour, which paints one flat colour.
    if (laid.size() == 1)
        laid.push_back(laid.front());
    return gradient(laid, bounds);
}

QPainterPath OutlineLinePaint::polyline(const std::vector<OutlinePoint>& points)
{
    QPainterPath out;
    // front() needs a point to exist. A single point leaves a bare moveTo with no segment.
    if (points.empty())
        return out;
    out.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        out.lineTo(points[i].x, points[i].y);
    return out;
}

QPen OutlineLinePaint::pen(const QBrush& brush, double width, Qt::PenJoinStyle join)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::RoundCap, join);
    // Counts for mitre joins only; the round joins the pulse asks for ignore it.
    pen.setMiterLimit(10);
    return pen;
}

QColor OutlineLinePaint::color(const LineColours::RGB& rgb, double alpha)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(alpha));
}

LineColours::RGB OutlineLinePaint::rgb(const QColor& color)
{
    // Alpha is dropped here, so a caller that needs it must carry it separately and hand it to
    // color().
    return {color.redF(), color.greenF(), color.blueF()};
}

} // namespace quillet
