/*
 * Runs the companion clock on the system's time and a single-shot timer: arm() turns an instant
 * into a wait, and the timeout calls fire(), which arms the next one.
 */
#include "notch/companion_timer_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillet {

namespace {
// 2001-01-01 00:00 UTC in Unix seconds.
constexpr double kReferenceSince1970 = 978307200.0;
} // namespace

CompanionTimerClock::CompanionTimerClock()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // With an early time nothing would be due, the earliest instant would stay the same, and
    // rearm() would not start the timer again: the wakes would stop for good.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Never earlier than the frame it was armed for, even if the timer was.
        fire(std::max(now(), target_));
    });
}

std::shared_ptr<CompanionTimerClock> CompanionTimerClock::shared()
{
    // Weak, so that this variable does not keep the clock alive: after the last holder lets go,
    // the next call makes a new one.
    static std::weak_ptr<CompanionTimerClock> held;
    std::shared_ptr<CompanionTimerClock> clock = held.lock();
    if (!clock) {
        clock = std::make_shared<CompanionTimerClock>();
        held = clock;
    }
    return clock;
}

double CompanionTimerClock::now() const
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() - kReferenceSince1970;
}

void CompanionTimerClock::arm(std::optional<double> at)
{
    if (!at) {
        timer_.stop();
        return;
    }
    target_ = *at;
    const double wait = std::max(0.0, *at - now());
    // Rounded up so the wait is not cut short: 0.0333 s becomes 34 ms. An instant already past
    // gives 0 and fires as soon as the event loop runs.
    timer_.start(int(std::ceil(wait * 1000)));
}

} // namespace quillet
