/*
 * Paints the veil's opacity into a canvas the caller owns and reuses, so a repaint needs no new
 * bitmap as long as no earlier result still shares its pixels.
 */
#include "effects/snowfall/snowfall_mask_paint.h"

#include <QPainter>
#include <QRadialGradient>

namespace quillet {

QImage SnowfallMaskPaint::makeCanvas() { return QImage(side, side, QImage::Format_Alpha8); }

std::optional<QImage> SnowfallMaskPaint::paint(const SnowfallVeilLook& look, QImage& canvas)
{
    if (canvas.isNull() || canvas.size() != QSize(side, side))
        return std::nullopt;
    canvas.fill(Qt::transparent);
    const double centre = side / 2.0;
    const double radius = std::max(look.spread, 0.0) * centre * SnowfallVeilLook::fullAt;
    // A gradient needs a positive radius; with no spread the whole mask takes the look's clamped
    // opacity.
    if (radius <= 0) {
        canvas.fill(QColor::fromRgbF(0, 0, 0, float(std::clamp(look.opacity, 0.0, 1.0))));
        return canvas;
    }
    QRadialGradient gradient(QPointF(centre, centre), radius);
    gradient.setSpread(QGradient::PadSpread);
    const auto stop = [&](double location, double alpha) {
        const double a = std::clamp(look.opacity * alpha, 0.0, 1.0);
        // Dividing by fullAt puts the last stop at 1, the gradient's edge; the pad spread carries
        // its alpha on to the corners.
        gradient.setColorAt(location / SnowfallVeilLook::fullAt, QColor::fromRgbF(0, 0, 0, float(a)));
    };
    stop(0, 0);
    stop(SnowfallVeilLook::clearUntil, 0);
    stop(SnowfallVeilLook::fullAt, 1);
    QPainter painter(&canvas);
    if (!painter.isActive())
        return std::nullopt;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), gradient);
    // Ended before the return, because copying a QImage that is still being painted makes a deep
    // copy.
    painter.end();
    return canvas;
}

} // namespace quillet
