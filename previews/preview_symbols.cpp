#include "previews/preview_symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "notch/symbol_painter.h"

namespace quillet {

namespace {

void arrowHead(QPainterPath& path, QPointF tip, double size)
{
    path.moveTo(tip.x() - size, tip.y() - size);
    path.lineTo(tip);
    path.lineTo(tip.x() - size, tip.y() + size);
}

void shuffle(QPainter& painter, const QRectF& square, const QColor& color)
{
    const double u = square.width() / 16;
    const auto at = [&](double x, double y) { return QPointF(square.left() + x * u, square.top() + y * u); };
    QPainterPath path;
    // Bottom-left to top-right and top-left to bottom-right, each bending.
    path.moveTo(at(1.5, 12));
    path.lineTo(at(4, 12));
    path.cubicTo(at(8, 12), at(8, 4), at(12, 4));
    path.lineTo(at(14, 4));
    path.moveTo(at(1.5, 4));
    path.lineTo(at(4, 4));
    path.cubicTo(at(8, 4), at(8, 12), at(12, 12));
    path.lineTo(at(14, 12));
    arrowHead(path, at(14.5, 4), 2.2 * u);
    arrowHead(path, at(14.5, 12), 2.2 * u);
    QPen pen(color, std::max(1.6 * u, 0.8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

void PreviewSymbols::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color)
{
    if (name != "shuffle") {
        SymbolPainter::paint(painter, name, box, color);
        return;
    }
    const double side = std::min(box.width(), box.height());
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    shuffle(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), color);
    painter.restore();
}

} // namespace quillet
