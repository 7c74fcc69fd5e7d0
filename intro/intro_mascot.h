// The program's icon and the mascot's head drawn over it, in a square.
#pragma once

#include <QImage>

#include "core/intro_mascot_motion.h"

class QPainter;
class QRectF;

namespace quillet {

class IntroMascot {
public:
    // The icon alone: a rounded square with the desktop gradient.
    static void paintIcon(QPainter& painter, const QRectF& square);
    // The icon with the mascot at `pose`, the mascot clipped to the icon;
    // `side` in device pixels.
    static QImage render(int side, const IntroMascotMotion::Pose& pose);
};

} // namespace quillet
