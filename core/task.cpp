/*
 * Hands the schedule a callback that holds the task's state only weakly, so a dropped task leaves
 * it nothing to run.
 */
#include "core/task.h"

namespace quillet {

Task Task::start(const Schedule& schedule, Duration delay, Duration tolerance, std::function<void()> action)
{
    Task task;
    task.state_ = std::make_shared<State>();
    std::weak_ptr<State> weak = task.state_;
    schedule(delay, tolerance, [weak, action = std::move(action)] {
        const auto state = weak.lock();
        if (!state || state->cancelled || state->done)
            return;
        // Set before the action, so pending() is already false while it runs.
        state->done = true;
        action();
    });
    return task;
}

} // namespace quillet
