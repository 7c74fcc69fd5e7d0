/*
 * Draws three symbols from points given as fractions of a square, so they scale with the box, and
 * leaves other names to SettingsSymbols.
 */
#include "settings/pane_symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "settings/settings_symbols.h"

namespace quillet {

void PaneSymbols::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    // The largest centred square: a box of 20 by 12 gives a side of 12, starting 4 from the left.
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    auto at = [&](double x, double y) { return QPointF(square.x() + x * side, square.y() + y * side); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The stroke grows with the symbol, 1.56 at a side of 12, but never gets thinner than 1.2.
    QPen pen(color, std::max(1.2, side * 0.13), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (name == "arrow.up.forward") {
        painter.setPen(pen);
        painter.drawLine(at(0.22, 0.78), at(0.76, 0.24));
        painter.drawPolyline(QPolygonF({at(0.34, 0.22), at(0.78, 0.22), at(0.78, 0.66)}));
    } else if (name == "chevron.forward") {
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({at(0.38, 0.18), at(0.66, 0.5), at(0.38, 0.82)}));
    } else if (name == "checkmark.circle.fill") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(square.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04));
        // The check goes over the filled disc, so it needs a colour other than the disc's.
        pen.setColor(Qt::white);
        pen.setWidthF(std::max(1.2, side * 0.11));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({at(0.3, 0.52), at(0.44, 0.66), at(0.71, 0.36)}));
    } else {
        // Gets the box as it was passed in, not the square worked out above.
        SettingsSymbols::paint(painter, name, box, color);
    }
    painter.restore();
}

} // namespace quillet
