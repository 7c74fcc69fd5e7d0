/*
 * Supplies the island's easing curve and durations, and drives a step callback along them. run
 * picks the duration from the direction of change, then either calls the callback once or hands it
 * to a self-deleting animation.
 */
#include "notch/island_animation.h"

#include <QPointF>
#include <QVariantAnimation>

#include <algorithm>

namespace quillet {

QEasingCurve IslandAnimation::curve()
{
    // A Bézier spline segment ends at (1, 1); Qt takes the two control
    // points, then the end point.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 1), QPointF(0.36, 1), QPointF(1, 1));
    return curve;
}

int IslandAnimation::milliseconds(bool grows, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    return grows ? kGrowMilliseconds : kShrinkMilliseconds;
}

double IslandAnimation::progress(double timeFraction)
{
    static const QEasingCurve shared = curve();
    // Clamping keeps times outside the run at its ends: 1.3 is read as 1.
    return shared.valueForProgress(std::clamp(timeFraction, 0.0, 1.0));
}

QVariantAnimation* IslandAnimation::run(QObject* parent, double from, double to, bool reduceMotion,
    std::function<void(double)> step)
{
    // Equal ends count as shrinking, so they still run for 280 ms unless motion is reduced.
    const int ms = milliseconds(to > from, reduceMotion);
    if (ms == 0) {
        step(to);
        return nullptr;
    }
    auto* animation = new QVariantAnimation(parent);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(curve());
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
        [step = std::move(step)](const QVariant& value) { step(value.toDouble()); });
    // The returned pointer dangles once the run ends, so a caller that keeps it needs a QPointer.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace quillet
