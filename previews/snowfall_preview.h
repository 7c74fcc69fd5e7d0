// The snowfall's small picture: three layers of white flakes falling and
// drifting over the desktop, and a bank of snow along the bottom.
#pragma once

#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

struct SnowfallPreview {
    SnowfallPreview() = delete;

    // The calm form shows the still flakes at their base heights.
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment);
};

} // namespace quillet
