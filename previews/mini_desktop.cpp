/*
 * Draws a fixed sample screen into a picture of another size. One scale, the picture's width over
 * the crop's, serves both axes, and `place` maps the sample rectangles through it. Painting goes
 * from back to front: wallpaper, back window, front window, notch.
 */
#include "previews/mini_desktop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

bool drawable(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && r.width() > 0 && r.height() > 0;
}

// Square top corners, rounded bottom ones.
QPainterPath notchPath(const QRectF& r)
{
    // A notch drawn 32 high gets a radius of 10.88; half the width is the cap, so the two corners
    // never cross.
    const double radius = std::min({0.34 * r.height(), r.width() / 2, r.height()});
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    path.quadTo(r.right(), r.bottom(), r.right() - radius, r.bottom());
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - radius);
    path.closeSubpath();
    return path;
}

} // namespace

double MiniDesktop::scale(const QRectF& picture, const QRectF& crop)
{
    if (!drawable(picture) || !drawable(crop))
        return 0;
    // Heights play no part: a picture 151.2 wide gives 0.1 for the full screen and 0.3125 for the
    // rain crop.
    return picture.width() / crop.width();
}

QRectF MiniDesktop::place(const QRectF& sample, const QRectF& picture, const QRectF& crop)
{
    // At scale 0.1 and origin 0, the back window lands at (70, 23.6), sized 74 x 61.2. A zero
    // scale gives an empty rectangle.
    const double s = scale(picture, crop);
    return {picture.x() + s * (sample.x() - crop.x()), picture.y() + s * (sample.y() - crop.y()), s * sample.width(),
        s * sample.height()};
}

void MiniDesktop::paint(QPainter& painter, const QRectF& picture) const
{
    const double s = scale(picture, crop);
    if (s <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient wallpaper(picture.topLeft(), picture.bottomLeft());
    wallpaper.setColorAt(0, QColor::fromRgbF(0.25f, 0.45f, 0.68f));
    wallpaper.setColorAt(0.5, QColor::fromRgbF(0.16f, 0.36f, 0.56f));
    wallpaper.setColorAt(1, QColor::fromRgbF(0.10f, 0.22f, 0.38f));
    painter.fillRect(picture, wallpaper);

    // Ten sample points, but at least 1.5 picture points: scale 0.1 would give 1, so 1.5 is used.
    const double radius = std::max(10 * s, 1.5);
    painter.setBrush(QColor::fromRgbF(0.12f, 0.12f, 0.14f));
    painter.drawRoundedRect(place(kBackWindow, picture, crop), radius, radius);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.92f));
    painter.drawRoundedRect(place(kFrontWindow, picture, crop), radius, radius);
    if (showsNotch) {
        painter.setBrush(Qt::black);
        painter.drawPath(notchPath(place(kNotch, picture, crop)));
    }
    painter.restore();
}

} // namespace quillet
