// Paints the island's body behind its content in the chosen panel look,
// always inside the island's outline. Closed, every look is solid black and
// the top stays dark where it meets the notch; the look shows through only
// as the island opens.
//
// Linux: the frosted looks cannot show a blur of what lies under the island.
// X11 without a compositor has no translucent windows at all (clear pixels
// show black), and blurring a grab of the screen would be costly, flicker
// and catch our own windows. So "smoked" is a dark translucent tint and the
// two glass looks are our own frosted drawing: a tinted sheen, a soft top
// highlight and a faint inner edge.
#pragma once

#include <QColor>
#include <QGradientStops>
#include <QRectF>

#include "core/brand.h"
#include "core/display_options.h"
#include "core/screen_effect.h"
#include "notch/island_shape.h"

class QPainter;
class QPainterPath;

namespace quillet {

struct IslandBackdrop {
    enum class Glass { regular, clear };

    // The smoked look's tint (the brand's smoked glass).
    static QColor smokedTint();
    static constexpr double kOutlineOpacity = 0.6;
    static constexpr double kOutlineWidth = 2;

    IslandShape shape;
    PanelLook look = PanelLook::black;
    double openness = 0;   // 0 closed ... 1 open
    double openHeight = 0; // points
    bool isPill = false;
    DisplayOptions options;

    // 17 stops, at i / 16, of black at 1 - smoothstep(t) and at
    // 0.6 x (1 - smoothstep(t)); made once, kept for the process.
    static const QGradientStops& topFadeStops();
    static const QGradientStops& clearShadeStops();

    // What is actually drawn: black whenever transparency is reduced.
    PanelLook effectiveLook() const;
    // Opacity of the increase-contrast outline; 0 means none.
    double outlineOpacity() const;

    // Paints into `bounds`, the whole panel; the island hangs from its top.
    void paint(QPainter& painter, const QRectF& bounds) const;

private:
    void paintFill(QPainter& painter, const QPainterPath& outline, const QRectF& frame) const;
    void paintOpenGlass(QPainter& painter, const QPainterPath& outline, const QRectF& frame) const;
    static void paintGlass(QPainter& painter, const QPainterPath& outline, const QRectF& frame, Glass glass,
        double opacity);
};

} // namespace quillet
