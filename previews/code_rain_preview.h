// Code rain over the small desktop: the veil, then three layers of falling
// glyphs, far to near, stamped from the effect's own glyph masks in their
// exact colour and opacity. The far and middle layers are blurred anyway,
// so they are drawn at one pixel per point and scaled up on dense screens.
#pragma once

#include <QRectF>

#include "core/preview_time.h"

class QImage;
class QPainter;

namespace quillet {

class CodeRainGlyphMasks;

struct CodeRainPreview {
    CodeRainPreview() = delete;

    // Nothing for a picture under a device pixel either way or not finite.
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment);
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment,
        const CodeRainGlyphMasks& masks);

    // Blends `mask` at (x, y) into a premultiplied picture in the colour
    // (sRGB, 0...1) at `opacity`; what falls outside the picture is dropped.
    static void stamp(QImage& into, const QImage& mask, int x, int y, double red, double green, double blue,
        double opacity);
};

} // namespace quillet
