/*
 * Draws the glow's colour stops into a small premultiplied picture and, in a second step,
 * stretches that to an exact pixel size; a null picture from the first step stays null through the
 * second.
 */
#include "effects/redalert/red_alert_paint.h"

#include <QPainter>
#include <QRadialGradient>

#include "core/red_alert.h"

namespace quillet {

QImage RedAlertPaint::glowPicture(const OverlayPlace& place)
{
    const RedAlert::PictureSize size = RedAlert::pictureSize(place.width, place.height);
    QImage picture(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // A new QImage holds uninitialised memory, and the gradient is blended over what is there.
    picture.fill(Qt::transparent);
    const RedAlert::Glow glow = RedAlert::glow(place);
    QRadialGradient gradient(QPointF(glow.x, glow.y), glow.radius);
    for (const RedAlert::Stop& stop : RedAlert::glowStops)
        gradient.setColorAt(stop.location, QColor::fromRgbF(float(stop.red), float(stop.green), float(stop.blue),
                                               float(stop.alpha)));
    // Past the last stop the colour is clear, so padding with it is "no extension".
    gradient.setSpread(QGradient::PadSpread);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

QImage RedAlertPaint::stretched(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // The aspect ratio is ignored so that the result has exactly the size asked for: the surface
    // compares it with its view's pixels and would stretch again on every paint if it came out a
    // pixel short.
    QImage out = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull())
        return {};
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace quillet
