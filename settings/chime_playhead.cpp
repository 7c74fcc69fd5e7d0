/*
 * Draws the playhead in three layers: the fading trail, the line, then a half-transparent dot
 * whose top edge meets the top of the line.
 */
#include "settings/chime_playhead.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quillet {

void ChimePlayhead::paint(QPainter& painter, const QPointF& origin) const
{
    // Written as !(height > 0) so that a NaN height is turned away along with zero and negative
    // ones.
    if (!std::isfinite(x) || !(height > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double head = origin.x() + x;
    if (trail > 0) {
        QColor clear = red;
        clear.setAlphaF(0);
        QColor faint = red;
        faint.setAlphaF(0.2f);
        // The gradient spans the same stretch as the rectangle it fills: a head at 100 with a
        // trail of 24 fades in from 76 to 100.
        QLinearGradient fade(head - trail, 0, head, 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, faint);
        painter.fillRect(QRectF(head - trail, origin.y(), trail, height), fade);
    }
    painter.fillRect(QRectF(head - lineWidth / 2, origin.y(), lineWidth, height), red);
    // The marker: a small downward drop at the top of the line.
    QColor marked = red;
    marked.setAlphaF(0.45f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(marked);
    const double r = marker / 2;
    painter.drawEllipse(QPointF(head, origin.y() + r), r, r);
    painter.restore();
}

} // namespace quillet
