/*
 * Draws widgets and blank pictures into premultiplied ARGB images, averages their pixels, writes
 * them out as PNG files and moves Qt's animation clock by hand. A test renders or paints first,
 * then samples the result with meanColour or keeps it with saveRender; step comes before the
 * render when a view has to settle.
 */
#include "tests/support/renders.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <cmath>

namespace quillet::testing {

QImage renderWidget(QWidget& widget, const QColor& ground)
{
    // A widget with no size still gives a 1 x 1 image, since an image of zero width would be null
    // and could not be painted on.
    QImage image(widget.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

void saveRender(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/renders");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QImage canvas(QSizeF size, qreal dpr, const QColor& ground)
{
    // Rounded up so that a part of a pixel still has room: 10.5 points at a ratio of 1.5 is 15.75,
    // so 16 pixels.
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(ground);
    return image;
}

QColor meanColour(const QImage& image, QRect r)
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
            alpha += c.alpha();
            ++n;
        }
    // An empty rectangle gives an invalid colour instead of a division by zero.
    if (n == 0)
        return {};
    return QColor(int(std::lround(red / n)), int(std::lround(green / n)), int(std::lround(blue / n)),
        int(std::lround(alpha / n)));
}

void ManualAnimations::step(qint64 ms)
{
    // Animations join the timer through a queued call.
    QCoreApplication::processEvents();
    now_ += ms;
    advance();
}

} // namespace quillet::testing
