// The cloudy fog's small picture: the whole small desktop, uploaded once per
// size, passed through the `cloudyFogPreview` shader on the effects' GPU,
// which drifts clouds over it and softens it behind them (reading it no
// further than 20 points away). Clipped to the picture without
// antialiasing; without a GPU the desktop under it shows alone.
#pragma once

#include <QImage>
#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

class PreviewGL;

struct FogPreview {
    FogPreview() = delete;

    static constexpr const char* fragment = "cloudyFogPreview";
    // The farthest the shader reads the desktop from a point, in points.
    static constexpr double kReach = 20;

    // The finished picture (desktop and clouds), opaque, `dpr` set; null for
    // an empty size or when the GPU fails.
    static QImage render(PreviewGL& gl, QSizeF picture, qreal dpr, const PreviewTime::Moment& moment);
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, PreviewGL* gl);
};

} // namespace quillet
