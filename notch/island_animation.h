// The one timing curve of every change of an island's size or openness:
// a cubic Bézier with control points (0.22, 1) and (0.36, 1), 0.32 s when
// the island grows and 0.28 s when it shrinks; immediate with reduce motion.
#pragma once

#include <QEasingCurve>

#include <functional>

class QObject;
class QVariantAnimation;

namespace quillet {

struct IslandAnimation {
    static constexpr int kGrowMilliseconds = 320;
    static constexpr int kShrinkMilliseconds = 280;

    static QEasingCurve curve();
    // 0 means: set the end value at once, without an animation.
    static int milliseconds(bool grows, bool reduceMotion);
    // The curve's progress (0...1) at a fraction of the run's time (0...1).
    static double progress(double timeFraction);

    // Runs `step` from `from` to `to` on the curve (growing when `to` is the
    // larger); with reduce motion, calls it once with `to` and returns null.
    // The animation belongs to `parent` and deletes itself when done.
    static QVariantAnimation* run(QObject* parent, double from, double to, bool reduceMotion,
        std::function<void(double)> step);
};

} // namespace quillet
