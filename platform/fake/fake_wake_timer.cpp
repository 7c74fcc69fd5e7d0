/*
 * Keeps at most one pending wake: arming again replaces it without counting a cancel, and moving
 * the clock fires nothing by itself.
 */
#include "platform/fake/fake_wake_timer.h"

namespace quillet {

void FakeWakeTimer::arm(Duration at, Duration tolerance)
{
    // The delay goes negative for a past time: at 5 with now 8 gives -3.
    armed_ = Arming {at, at - now_, tolerance};
    armings_.push_back(*armed_);
}

void FakeWakeTimer::cancel()
{
    if (armed_)
        ++cancelCount_;
    armed_.reset();
}

bool FakeWakeTimer::fire()
{
    if (!armed_)
        return false;
    // Cleared before the callback, so a wake armed inside it survives.
    armed_.reset();
    if (onFire)
        onFire();
    return true;
}

bool FakeWakeTimer::fireIfDue()
{
    if (!armed_ || now_ < armed_->at)
        return false;
    return fire();
}

} // namespace quillet
