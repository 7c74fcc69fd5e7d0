/*
 * Draws a translucent fill and then a fine border, leaving the painter's state as it was.
 */
#include "settings/chime_panel.h"

#include <QPainter>

namespace quillet {

void ChimePanel::paint(QPainter& painter, const QRectF& rect, bool dark, const QColor& primary) const
{
    // Written as a negation so that a NaN size is turned away too.
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, dark ? 0.16f : 0.05f));
    painter.drawRoundedRect(rect, corner, corner);
    QColor edge = primary;
    edge.setAlphaF(0.1f);
    // Half a point inside the edge.
    painter.setPen(QPen(edge, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width, which keeps the whole stroke inside the rectangle.
    const double inset = 0.25;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner - inset, corner - inset);
    painter.restore();
}

} // namespace quillet
