#include "previews/ripple_preview.h"

#include <QPainter>

#include "previews/mini_desktop.h"
#include "previews/preview_gl.h"

namespace quillet {

DrawnRipple::Uniforms RipplePreview::uniforms(
    QSizeF picture, qreal dpr, QSize pixels, const PreviewTime::Moment& moment, double softness)
{
    const double scale = picture.width() / MiniDesktop::kScreen.width();
    // The picture in sample points: the sample screen's width, the picture's
    // height, the rings from the bottom middle of the sample notch.
    const double sampleHeight = scale > 0 ? picture.height() / scale : 0;
    const QRectF notch = MiniDesktop::kNotch;
    DrawnRipple::Frame frame;
    frame.width = pixels.width();
    frame.height = pixels.height();
    frame.pixelsPerPoint = dpr * scale;
    frame.place = {MiniDesktop::kScreen.width(), sampleHeight, notch.center().x(), notch.bottom()};
    frame.still = moment.stillForm;
    frame.t = moment.stillForm ? kStillRingsAt : moment.seconds;
    DrawnRipple::Uniforms out = DrawnRipple::uniforms(frame);
    // The model's strength is the swell of the first 2.6 s (1 for the still
    // rings); the fixed frames, at 4 s and 5 s, lie past it.
    out[5] = float(out[5] * softness);
    return out;
}

QImage RipplePreview::render(
    PreviewGL& gl, QSizeF picture, qreal dpr, const PreviewTime::Moment& moment, double softness)
{
    const auto pixels = PreviewGL::pixelsOf(picture, dpr);
    if (!pixels)
        return {};
    const DrawnRipple::Uniforms record = uniforms(picture, dpr, *pixels, moment, softness);
    QImage image = gl.render(fragment, *pixels, [&](PreviewGL::Pass& pass) {
        pass.record(record.data(), sizeof record);
        return true;
    });
    image.setDevicePixelRatio(dpr);
    return image;
}

void RipplePreview::paint(
    QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, double softness, PreviewGL* gl)
{
    if (!gl)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QImage rings = render(*gl, picture.size(), dpr, moment, softness);
    if (!rings.isNull())
        painter.drawImage(picture.topLeft(), rings);
}

} // namespace quillet
