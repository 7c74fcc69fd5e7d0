// The red alert's small picture: a dark red veil over the desktop and a red
// glow from just under the sample notch, at the moment's pulse brightness.
#pragma once

#include <QPointF>
#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

struct RedAlertPreview {
    RedAlertPreview() = delete;

    struct Glow {
        QPointF centre; // from the picture's corner
        double radius = 0; // reaches the farthest corner
    };
    // Two sample points under the sample notch's bottom middle.
    static Glow glow(const QSizeF& picture);

    // The glow at the moment's brightness (full when it has none).
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment);
};

} // namespace quillet
