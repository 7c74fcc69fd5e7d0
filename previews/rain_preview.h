// The rain on glass's small picture, over the desktop's enlarged top-left
// corner: misted glass, mist specks with the clear trails the sliding drops
// wipe through them, the wet film behind each head, and the drops with their
// highlight and glint. The drops and their loops are the full-screen rain's.
#pragma once

#include <QImage>
#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

struct RainPreview {
    RainPreview() = delete;

    // What one frame drew.
    struct Drawn {
        int specks = 0;
        int trails = 0;
        int drops = 0; // drop outlines
    };

    // scale: picture points per sample point of the corner.
    static double scale(double width);
    // The mist of one frame, `size` points at `devicePixelRatio`: the specks,
    // with the clear trails erased when the picture moves.
    static QImage mistLayer(const QSizeF& size, qreal devicePixelRatio, double t, bool moves, Drawn* drawn = nullptr);

    // Trails show only while the picture moves; the fixed frame has none.
    static Drawn paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, bool moves);
};

} // namespace quillet
