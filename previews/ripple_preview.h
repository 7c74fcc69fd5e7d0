// The drawn ripple's small picture, and the real ripple's fixed frame: the
// full-screen ripple's own rings and shader on the 1512-point sample screen,
// scaled to the picture, with the rings centred on the bottom middle of the
// sample notch. Drawn offscreen on the effects' GPU and laid over whatever
// the painter holds (the small desktop); nothing without a GPU.
#pragma once

#include <QImage>
#include <QRectF>

#include "core/drawn_ripple.h"
#include "core/preview_time.h"

class QPainter;

namespace quillet {

class PreviewGL;

struct RipplePreview {
    RipplePreview() = delete;

    static constexpr const char* fragment = "drawnRipple";
    // The still rings are shown fully grown.
    static constexpr double kStillRingsAt = 2;
    static constexpr double kDrawnSoftness = 1;
    static constexpr double kRealSoftness = 0.6;

    // What the shader gets for a picture of `picture` points at `dpr` into
    // `pixels`: the sample screen's rings and ring widths in sample points,
    // at dpr x scale pixels per sample point, so the picture is the screen
    // in small. The strength is the swell times `softness`.
    static DrawnRipple::Uniforms uniforms(
        QSizeF picture, qreal dpr, QSize pixels, const PreviewTime::Moment& moment, double softness);

    // The rings alone, premultiplied, `dpr` set; null for an empty size or
    // when the GPU fails.
    static QImage render(PreviewGL& gl, QSizeF picture, qreal dpr, const PreviewTime::Moment& moment, double softness);
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, double softness,
        PreviewGL* gl);
};

} // namespace quillet
