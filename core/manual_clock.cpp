/*
 * Keeps an instant and a date that move only on request. One mutex guards both, so advance()
 * changes them as a single step.
 */
#include "core/manual_clock.h"

namespace quillet {

const WallDate& ManualClock::defaultDate()
{
    static const WallDate date = WallDate::fromUnix(1767225600.0);
    return date;
}

ManualClock::ManualClock(Duration now, WallDate date) : now_(now), date_(date) {}

Duration ManualClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

WallDate ManualClock::date() const
{
    std::lock_guard lock(mutex_);
    return date_;
}

void ManualClock::advance(Duration by)
{
    std::lock_guard lock(mutex_);
    now_ += by;
    date_ = date_ + by;
}

// Leaves now_ alone, so a duration measured with now() does not see the jump.
void ManualClock::shiftDate(double seconds)
{
    std::lock_guard lock(mutex_);
    date_ = date_.plusSeconds(seconds);
}

} // namespace quillet
