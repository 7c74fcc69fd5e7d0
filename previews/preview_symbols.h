// The symbols the pictures draw ("shuffle" and the rest), all from the
// island's painter so every window draws them alike.
#pragma once

#include <QColor>
#include <QRectF>

#include <string_view>

class QPainter;

namespace quillet {

class PreviewSymbols {
public:
    // Into the largest centred square of the box. The painter's state is
    // left as found.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
};

} // namespace quillet
