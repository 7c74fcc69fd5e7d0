// The snowfall veil's mask: a radial gradient in a small bitmap that the
// veil stretches over the whole screen. Clear inside 0.62 of the spread
// radius, rising to the look's opacity at the radius and staying there out
// to the corners.
#pragma once

#include <QImage>

#include <optional>

#include "core/snowfall_veil_look.h"

namespace quillet {

class SnowfallMaskPaint {
public:
    static constexpr int side = 256;

    // The canvas the mask is painted in: 256 x 256, one byte of opacity a
    // pixel. Null when it could not be made.
    static QImage makeCanvas();
    // Paints `look` into the canvas and gives it back; none without a canvas.
    static std::optional<QImage> paint(const SnowfallVeilLook& look, QImage& canvas);
};

} // namespace quillet
