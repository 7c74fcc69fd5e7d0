/*
 * Fogs a picture of the small desktop with a fragment shader and draws the result. render()
 * supplies the desktop as a texture, sets size, time and scale, and returns the image; paint()
 * places it. With no PreviewGL or a null image nothing is painted, and whatever was already drawn
 * there stays in view.
 */
#include "previews/fog_preview.h"

#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QVector2D>

#include "previews/mini_desktop.h"
#include "previews/preview_gl.h"

namespace quillet {

QImage FogPreview::render(PreviewGL& gl, QSizeF picture, qreal dpr, const PreviewTime::Moment& moment)
{
    const auto pixels = PreviewGL::pixelsOf(picture, dpr);
    if (!pixels)
        return {};
    // The key holds no time, because the desktop under the fog is the same at each moment.
    const QString key = QStringLiteral("fog desktop %1x%2@%3").arg(picture.width()).arg(picture.height()).arg(dpr);
    const auto desktop = [&] {
        QImage image(*pixels, QImage::Format_ARGB32_Premultiplied);
        // The ratio is set before the painter opens, so that the desktop is drawn in points.
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        MiniDesktop().paint(painter, QRectF(QPointF(0, 0), picture));
        return image;
    };
    QImage image = gl.render(fragment, *pixels, [&](PreviewGL::Pass& pass) {
        if (!pass.texture(key, desktop))
            return false;
        pass.program.setUniformValue("uSize", QVector2D(float(pixels->width()), float(pixels->height())));
        pass.program.setUniformValue("uTime", float(moment.seconds));
        pass.program.setUniformValue("uScale", float(dpr));
        return true;
    });
    // Lets drawImage() lay the pixels out at their size in points: 200 pixels at a ratio of 2
    // cover 100.
    image.setDevicePixelRatio(dpr);
    return image;
}

void FogPreview::paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, PreviewGL* gl)
{
    if (!gl)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QImage fogged = render(*gl, picture.size(), dpr, moment);
    if (fogged.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(picture, Qt::IntersectClip);
    painter.drawImage(picture.topLeft(), fogged);
    painter.restore();
}

} // namespace quillet
