#include "updates/update_schedule.h"

#include <algorithm>

namespace quillet {

UpdateSchedule::UpdateSchedule(WakeTimer& wake, Hooks hooks)
    : wake_(wake)
    , hooks_(std::move(hooks))
    , notBefore_(wake.now() + kFirstDelay)
{
    wake_.onFire = [this] { fired(); };
    rearm();
}

UpdateSchedule::~UpdateSchedule()
{
    wake_.cancel();
    wake_.onFire = nullptr;
}

Duration UpdateSchedule::untilDue() const
{
    const auto last = hooks_.lastCheck ? hooks_.lastCheck() : std::nullopt;
    if (!last)
        return Duration::zero();
    const Duration since = Duration::milliseconds(last->msecsTo(hooks_.now()));
    // A last check "in the future" means the clock was set back: checking
    // now writes a date that makes sense again.
    if (since < Duration::zero() || since >= kInterval)
        return Duration::zero();
    return kInterval - since;
}

void UpdateSchedule::rearm()
{
    if (!hooks_.isOn()) {
        wake_.cancel();
        return;
    }
    wake_.arm(std::max(wake_.now() + untilDue(), notBefore_), kTolerance);
}

void UpdateSchedule::checkFinished(bool failed)
{
    if (failed)
        notBefore_ = wake_.now() + kRetryDelay;
    rearm();
}

void UpdateSchedule::fired()
{
    if (!hooks_.isOn())
        return;
    if (!hooks_.mayCheck()) {
        // A check in flight re-arms when it ends; a held relaunch tells no
        // one when it is let go, so look again later.
        notBefore_ = wake_.now() + kRetryDelay;
        rearm();
        return;
    }
    if (untilDue() > Duration::zero()) {
        // Woken early: the wall clock was set back since the wake was armed.
        rearm();
        return;
    }
    // Should the check never report back, the schedule still goes on.
    wake_.arm(wake_.now() + kRetryDelay, kTolerance);
    hooks_.check();
}

} // namespace quillet
