/*
 * Turns a picture's size into device pixels through the ratio of the device being painted on, and
 * accepts it from one pixel each way.
 */
#include "previews/preview_canvas.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace quillet {

qreal PreviewCanvas::pixelRatio(const QPainter& painter)
{
    // A painter with no device counts as ratio 1.
    return painter.device() ? painter.device()->devicePixelRatioF() : 1;
}

bool PreviewCanvas::drawable(const QPainter& painter, const QRectF& picture)
{
    const qreal dpr = pixelRatio(painter);
    return std::isfinite(picture.width()) && std::isfinite(picture.height()) && std::isfinite(picture.left())
        && std::isfinite(picture.top()) && picture.width() * dpr >= 1 && picture.height() * dpr >= 1;
}

} // namespace quillet
