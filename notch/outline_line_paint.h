// The Qt side of the focus line's geometry and colours: the outline path of
// an island as a QPainterPath, and gradient stops as a QLinearGradient.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPen>
#include <QPainterPath>
#include <QRectF>

#include <vector>

#include "core/line_colours.h"
#include "core/outline_path.h"
#include "notch/island_shape.h"

namespace quillet {

class OutlineLinePaint {
public:
    // The outline path of `shape` in `bounds`.
    static OutlinePath path(const IslandShape& shape, const QRectF& bounds, double lineWidth, double scale,
        double tail);
    static OutlinePath::Rect rect(const QRectF& bounds);
    static QPainterPath painterPath(const OutlinePath& path, const QRectF& bounds);
    // A horizontal gradient across `bounds` with the stops at their locations.
    static QLinearGradient gradient(const std::vector<LineColours::GradientStop>& stops, const QRectF& bounds);
    // The stops laid on the path's span across `bounds`, fading over the tails.
    static QLinearGradient spanGradient(
        const std::vector<LineColours::GradientStop>& stops, const OutlinePath& path, const QRectF& bounds);
    // An open polyline.
    static QPainterPath polyline(const std::vector<OutlinePoint>& points);
    // Round caps; round or mitre joins, the mitre limit of 10 the outline's
    // sharp ear ends need (Qt's default is 2).
    static QPen pen(const QBrush& brush, double width, Qt::PenJoinStyle join);
    static QColor color(const LineColours::RGB& rgb, double alpha = 1);
    static LineColours::RGB rgb(const QColor& color);
};

} // namespace quillet
