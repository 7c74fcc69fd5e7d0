// The wick's flame painted at the tip of the line: a breathing glow, the
// body and a lighter core, swayed and stretched by a pose. The layer form
// flickers through the pose table; the picture form is the flame at rest.
#pragma once

#include <QPainter>
#include <QRectF>

#include "core/flame.h"

namespace quillet {

class FlameLayers {
public:
    // The box the flame may cover around its foot, in points.
    static constexpr double kBox = 20;

    static void paint(QPainter& painter, const Flame::Placement& at, const Flame::Pose& pose,
        const Flame::Colours& colours);
    // At rest: no lean, no stretch, the glow at 0.4 to 0.
    static void paintPicture(QPainter& painter, const Flame::Placement& at, const Flame::Colours& colours);
    static QRectF box(const Flame::Placement& at);

private:
    static void paint(QPainter& painter, const Flame::Placement& at, const Flame::Pose& pose,
        const Flame::Colours& colours, double glowAlpha);
};

} // namespace quillet
