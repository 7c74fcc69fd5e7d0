// The soft black shadow the cover's words are drawn over: the ink's own
// alpha, blurred with sigma = radius / 2 and dimmed to the shadow's opacity.
#pragma once

#include <QImage>

namespace quillet {

struct BreakCoverShadow {
    // `ink` is ARGB32 premultiplied at `dpr` device pixels per point; the
    // shade is the same size and ratio. `radius` in points.
    static QImage of(const QImage& ink, double opacity, double radius, double dpr);
};

} // namespace quillet
