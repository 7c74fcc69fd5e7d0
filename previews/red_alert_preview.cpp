/*
 * Lays a fixed dark red veil over what the painter holds, then a radial glow, placed by the
 * picture's size, whose opacity follows the moment's brightness.
 */
#include "previews/red_alert_preview.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "core/red_alert.h"
#include "previews/mini_desktop.h"
#include "previews/preview_canvas.h"

namespace quillet {

namespace {

constexpr double kBelowNotch = 32 + 2; // sample points
const QColor kVeil = QColor::fromRgbF(0.08f, 0, 0.015f, 0.62f);

} // namespace

RedAlertPreview::Glow RedAlertPreview::glow(const QSizeF& picture)
{
    const double w = picture.width();
    const double h = picture.height();
    // The width stands for the whole sample screen: at a tenth of its size, the 34 points become
    // 3.4.
    const double y = kBelowNotch * w / MiniDesktop::kScreen.width();
    return {QPointF(w / 2, y), std::hypot(w / 2, std::max(y, h - y))};
}

void RedAlertPreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment)
{
    if (!PreviewCanvas::drawable(painter, picture))
        return;
    const double b = moment.brightness.value_or(1.0);
    // clamp would let a NaN through, so a brightness that is not finite counts as full.
    const double brightness = std::isfinite(b) ? std::clamp(b, 0.0, 1.0) : 1.0;
    const Glow g = glow(picture.size());
    const QPointF centre = picture.topLeft() + g.centre;
    QRadialGradient glow(centre, g.radius);
    for (const RedAlert::Stop& s : RedAlert::glowStops)
        glow.setColorAt(s.location, QColor::fromRgbF(float(s.red), float(s.green), float(s.blue), float(s.alpha)));

    painter.save();
    painter.fillRect(picture, kVeil);
    // Set after the veil is filled, so the pulse dims the glow alone; at brightness 0 the veil
    // remains.
    painter.setOpacity(painter.opacity() * brightness);
    painter.fillRect(picture, glow);
    painter.restore();
}

} // namespace quillet
