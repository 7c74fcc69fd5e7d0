// The small symbols of the link rows, the choice rows and the chime page:
// an outward arrow, a forward chevron and a checkmark on a disc. Other names
// go to the settings symbols.
#pragma once

#include <QColor>
#include <QRectF>

#include <string_view>

class QPainter;

namespace quillet {

class PaneSymbols {
public:
    // Into the largest centred square of the box; the painter's state is
    // left as found. For "checkmark.circle.fill" `color` fills the disc and
    // the mark is white.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
};

} // namespace quillet
