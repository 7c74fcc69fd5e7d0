/*
 * Drives a widget's repaints from a timer, rechecking on every tick whether the loop still runs.
 */
#include "intro/intro_loop_clock.h"

#include <QEvent>
#include <QWidget>

namespace quillet {

IntroLoopClock::IntroLoopClock(QWidget* owner, FocusClockPtr clock, RunSource run, std::function<bool()> drawable)
    : QObject(owner), owner_(owner), clock_(std::move(clock)), run_(std::move(run)), drawable_(std::move(drawable))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000 / 30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        owner_->update();
        // Rechecked after update(), so the tick that finds the loop over still repaints its final
        // state.
        refresh();
    });
    owner_->installEventFilter(this);
}

void IntroLoopClock::refresh()
{
    const auto loop = run_();
    if (owner_->isVisible() && loop && loop->runningAt(now()) && (!drawable_ || drawable_())) {
        // Starting an active timer would restart its 33 ms interval, and frequent refreshes would
        // delay the tick.
        if (!timer_.isActive())
            timer_.start();
    } else {
        timer_.stop();
    }
}

bool IntroLoopClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == owner_) {
        if (event->type() == QEvent::Show)
            refresh();
        else if (event->type() == QEvent::Hide)
            timer_.stop();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillet
