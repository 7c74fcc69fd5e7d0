// A number faded towards a target, optionally after a delay, for the
// island's cross-fades. Each step calls back so the owner can redraw.
#pragma once

#include <QEasingCurve>
#include <QPointer>

#include <functional>

class QObject;
class QSequentialAnimationGroup;

namespace quillet {

class IslandFade {
public:
    IslandFade(QObject* owner, double value, std::function<void()> onStep);
    ~IslandFade();
    IslandFade(const IslandFade&) = delete;
    IslandFade& operator=(const IslandFade&) = delete;

    double value() const { return value_; }
    double target() const { return target_; }

    // Fades to `target` over `ms` after `delayMs`; both 0 jump at once.
    void to(double target, int ms, int delayMs, QEasingCurve::Type curve);
    // Stops any fade and jumps.
    void set(double value);
    // Stops any fade at its target.
    void finish();

private:
    void stop();
    void step(double value);

    QObject* owner_;
    double value_;
    double target_;
    std::function<void()> onStep_;
    QPointer<QSequentialAnimationGroup> group_;
};

} // namespace quillet
