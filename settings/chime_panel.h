// The rounded panel behind a chime's waveform: black at 0.16 in a dark
// appearance and 0.05 in a light one, with a thin inner border.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet {

struct ChimePanel {
    double corner = 8;

    // `primary`: the text colour of the appearance.
    void paint(QPainter& painter, const QRectF& rect, bool dark, const QColor& primary) const;
};

} // namespace quillet
