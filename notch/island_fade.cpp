/*
 * Moves a number to a target through an animation group made of an optional pause and one eased
 * run. Every change passes through step, which stores the value before calling back, so the
 * callback can read it.
 */
#include "notch/island_fade.h"

#include <QAbstractAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <algorithm>

namespace quillet {

IslandFade::IslandFade(QObject* owner, double value, std::function<void()> onStep)
    : owner_(owner), value_(value), target_(value), onStep_(std::move(onStep))
{
}

IslandFade::~IslandFade()
{
    // The group belongs to the owner and could outlive this object, while its callbacks capture
    // this.
    if (group_)
        delete group_.data();
}

void IslandFade::to(double target, int ms, int delayMs, QEasingCurve::Type curve)
{
    // A repeated call for the same target leaves a running fade and its delay untouched.
    if (target == target_)
        return;
    stop();
    target_ = target;
    if (ms <= 0 && delayMs <= 0) {
        step(target);
        return;
    }
    group_ = new QSequentialAnimationGroup(owner_);
    if (delayMs > 0)
        group_->addPause(delayMs);
    auto* run = new QVariantAnimation(group_);
    run->setStartValue(value_);
    run->setEndValue(target);
    // With a delay but no duration, such as ms 0 and delayMs 200, the value changes just after the
    // pause.
    run->setDuration(std::max(ms, 1));
    run->setEasingCurve(curve);
    QObject::connect(run, &QVariantAnimation::valueChanged, owner_, [this](const QVariant& v) { step(v.toDouble()); });
    group_->addAnimation(run);
    QObject::connect(group_, &QAbstractAnimation::finished, owner_, [this] { step(target_); });
    group_->start(QAbstractAnimation::DeleteWhenStopped);
}

void IslandFade::set(double value)
{
    stop();
    target_ = value;
    step(value);
}

void IslandFade::finish()
{
    stop();
    step(target_);
}

void IslandFade::stop()
{
    if (group_) {
        QSequentialAnimationGroup* group = group_.data();
        group_.clear();
        // Disconnected before stopping, so the abandoned group can't deliver another step.
        group->disconnect();
        for (int i = 0; i < group->animationCount(); ++i)
            group->animationAt(i)->disconnect();
        group->stop(); // deletes it
    }
}

void IslandFade::step(double value)
{
    // An unchanged value causes no callback.
    if (value == value_)
        return;
    value_ = value;
    onStep_();
}

} // namespace quillet
