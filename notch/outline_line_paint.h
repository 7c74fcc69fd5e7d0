// The Qt side of the focus line's geometry and colours: the outline path of
// an island as a QPainterPath, and gradient stops as a QLinearGradient.
#pragma once

#include <QLinearGradient>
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
};

} // namespace quillet
