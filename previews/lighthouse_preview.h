// The lighthouse's small picture: the lamp under the sample notch, its two
// beams as fading triangles and the glare over them, swept by the
// full-screen lighthouse's own beams.
#pragma once

#include <QRectF>

#include "core/preview_time.h"

class QPainter;

namespace quillet {

struct LighthousePreview {
    LighthousePreview() = delete;

    // The still beams in the calm form, else the sweep at the moment's time.
    static void paint(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment);
};

} // namespace quillet
