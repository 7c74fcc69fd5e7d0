/*
 * Computes redraw dates from an index and a first tick, without storing a list.
 */
#include "timer/countdown_schedule.h"

#include <cmath>

#include "core/focus_engine.h"

namespace quillet {

CountdownSchedule CountdownSchedule::following(const FocusEngine& engine)
{
    return CountdownSchedule {engine.endDate()};
}

CountdownSchedule::Entries::Entries(const CountdownSchedule& schedule, WallDate start) : start_(start)
{
    if (!schedule.anchor)
        return;
    const WallDate anchor = *schedule.anchor;
    // The next whole second counted from the anchor, strictly after `start`.
    const double wholeSeconds = std::floor(start.secondsSince(anchor)) + 1.0;
    // If `start` is 10.3 s before the anchor, floor gives -11 and wholeSeconds is -10, so the
    // first tick falls 9.95 s before it.
    firstTick_ = anchor.plusSeconds(wholeSeconds + kRedrawDelay);
}

CountdownSchedule::Iterator CountdownSchedule::Entries::begin() const
{
    return Iterator(start_, firstTick_);
}

WallDate CountdownSchedule::Iterator::operator*() const
{
    if (index_ == 0 || !firstTick_)
        return start_;
    // Counted from the first tick each time, so rounding errors don't add up.
    return firstTick_->plusSeconds(double(index_ - 1));
}

} // namespace quillet
