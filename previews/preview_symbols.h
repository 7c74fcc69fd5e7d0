// The symbol the pictures need that the island and the settings window do
// not draw: "shuffle", two crossing arrows. Our own drawing in one colour.
#pragma once

#include <QColor>
#include <QRectF>

#include <string_view>

class QPainter;

namespace quillet {

class PreviewSymbols {
public:
    // Into the largest centred square of the box; other names are handed to
    // the island's painter. The painter's state is left as found.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
};

} // namespace quillet
