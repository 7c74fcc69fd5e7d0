// Behind the welcome window's content: the window's colour and, unless plain
// (Increase Contrast), a violet glow from the top that is gone by 62 % of
// the height.
#pragma once

#include <QColor>
#include <QGradientStops>

class QPainter;
class QRectF;

namespace quillet {

struct WelcomeBackground {
    static void paint(QPainter& painter, const QRectF& area, const QColor& window, bool dark, bool plain);
    // The glow's stops, top to bottom.
    static QGradientStops glow(bool dark);
};

} // namespace quillet
