// The red alert's glow picture: a radial gradient about the island at a
// quarter of the points, and the same picture stretched once to the screen's
// pixels so that no frame has to scale it.
#pragma once

#include <QImage>
#include <QSize>

#include "core/overlay_place.h"

namespace quillet {

struct RedAlertPaint {
    RedAlertPaint() = delete;

    // Premultiplied ARGB; null when no image of that size can be made.
    static QImage glowPicture(const OverlayPlace& place);
    // `picture` smoothly stretched to `size`; null for a null picture or size.
    static QImage stretched(const QImage& picture, QSize size);
};

} // namespace quillet
