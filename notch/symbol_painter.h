// Our own drawings of the small symbols the island and the menu show, keyed
// by the names the views use ("pause.fill", "timer", ...). Each is painted
// with QPainter into the largest centred square of the box, in one colour,
// so it scales with the text size and needs no image files.
#pragma once

#include <QColor>
#include <QRectF>

#include <string_view>
#include <vector>

class QPainter;

namespace quillet {

class SymbolPainter {
public:
    // An unknown name draws nothing. The painter's state is left as found.
    static void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color);
    // A filled circle symbol ("checkmark.circle.fill") in two colours: the
    // mark in `mark` on the circle in `shape`. Other names draw nothing.
    static void paintPalette(
        QPainter& painter, std::string_view name, const QRectF& box, const QColor& mark, const QColor& shape);
    static bool knows(std::string_view name);
    // Every name that paint() draws.
    static std::vector<std::string_view> names();
};

} // namespace quillet
