// The fireflies' small picture: the full-screen fireflies of seed 7 on the
// 1512 x 982 sample screen, each glow a warm core fading into green, scaled
// into the picture.
#pragma once

#include <QPointF>
#include <QRectF>

#include <vector>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

struct FirefliesPreview {
    FirefliesPreview() = delete;

    struct Spot {
        QPointF centre; // from the picture's corner
        double radius = 0; // of the whole glow
        double brightness = 0; // the core's opacity, at most 1
    };
    // The glows at the moment (the still glows in the calm form).
    static std::vector<Spot> spots(double width, const PreviewTime::Moment& moment);

    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment);
};

} // namespace quillet
