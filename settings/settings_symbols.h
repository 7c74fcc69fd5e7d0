// The symbols of the settings window that the island does not use: the
// pane icons and the Back and Forward chevrons. Our own drawings in one
// colour; names the island already draws are handed to its painter.
#pragma once

#include <QColor>
#include <QRectF>

#include <string_view>

class QPainter;

namespace quillet {

class SettingsSymbols {
public:
    // Into the largest centred square of the box; an unknown name draws
    // nothing. The painter's state is left as found.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
    static bool knows(std::string_view name);
};

} // namespace quillet
