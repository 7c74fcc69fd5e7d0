/*
 * Stops at each armed instant on the way and fires there; fire() re-arms, so wakes added by a
 * frame run too if they fall before the end.
 */
#include "notch/companion_manual_clock.h"

namespace quillet {

void CompanionManualClock::advanceTo(double to)
{
    while (armedAt() && *armedAt() <= to) {
        now_ = *armedAt();
        ++wakes_;
        fire(now_);
    }
    now_ = to;
}

} // namespace quillet
