// The line that runs over a chime's waveform while it plays, with a fading
// trail behind it and a small marker at its top.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet {

struct ChimePlayhead {
    double x = 0; // where the head stands
    double height = 0;
    QColor red = QColor(255, 59, 48);
    double lineWidth = 1.5;
    double trail = 24;
    double marker = 6; // 4.8 in a row

    void paint(QPainter& painter, const QPointF& origin) const;
};

} // namespace quillet
