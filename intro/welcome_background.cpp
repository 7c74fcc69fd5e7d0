/*
 * Paints in two layers: a flat window fill, then a vertical gradient whose stops differ only in
 * alpha.
 */
#include "intro/welcome_background.h"

#include <QLinearGradient>
#include <QPainter>

namespace quillet {

QGradientStops WelcomeBackground::glow(bool dark)
{
    const QColor base = dark ? QColor(0x88, 0x43, 0xDB) : QColor(0xA4, 0x93, 0xFF);
    const double o = dark ? 0.35 : 0.22;
    const auto at = [&](double opacity) {
        QColor c = base;
        c.setAlphaF(float(opacity));
        return c;
    };
    // With dark set the alphas are 0.35, 0.1575 and 0; below the last stop the gradient stays
    // transparent and the window fill shows unchanged.
    return {{0, at(o)}, {0.3, at(0.45 * o)}, {0.62, at(0)}};
}

void WelcomeBackground::paint(QPainter& painter, const QRectF& area, const QColor& window, bool dark, bool plain)
{
    painter.fillRect(area, window);
    if (plain)
        return;
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setStops(glow(dark));
    painter.fillRect(area, gradient);
}

} // namespace quillet
