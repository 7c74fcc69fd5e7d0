/*
 * Queues delayed actions and runs them against a hand-moved clock, with advance() alternating
 * between running what is due and stepping to the next deadline.
 */
#include "platform/fake/manual_schedule.h"

#include <algorithm>

namespace quillet {

Schedule ManualSchedule::schedule()
{
    // Captures the shared pointers, not this, so the function may outlive the ManualSchedule. The
    // second duration is ignored.
    return [clock = clock_, waits = waits_, next = next_](Duration delay, Duration, std::function<void()> action) {
        waits->push_back({clock->now() + std::max(delay, Duration::zero()), (*next)++, std::move(action)});
    };
}

void ManualSchedule::runDue()
{
    for (;;) {
        auto due = std::min_element(waits_->begin(), waits_->end(), [](const Wait& a, const Wait& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
        if (due == waits_->end() || clock_->now() < due->at)
            return;
        // Moved out and erased before it runs, because the action may add waits, which can
        // invalidate `due`.
        auto action = std::move(due->action);
        waits_->erase(due);
        action();
    }
}

void ManualSchedule::advance(Duration by)
{
    const Duration end = clock_->now() + by;
    for (;;) {
        runDue();
        auto next = std::min_element(waits_->begin(), waits_->end(),
            [](const Wait& a, const Wait& b) { return a.at < b.at; });
        if (next == waits_->end() || end < next->at)
            break;
        // With waits at 3 s and 7 s, advancing from 0 by 10 s stops at 3, at 7 and then at 10.
        clock_->advance(next->at - clock_->now());
    }
    if (clock_->now() < end)
        clock_->advance(end - clock_->now());
    runDue();
}

} // namespace quillet
