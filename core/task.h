// A wait on the main thread that its owner can call off: the action runs once
// the delay has passed unless the task was cancelled or dropped first.
#pragma once

#include <functional>
#include <memory>

#include "core/duration.h"

namespace quillet {

// Runs `action` on the main thread once `delay` has passed on the continuous
// clock, at most `tolerance` late. The program's comes from the platform;
// tests hand in a manual one.
using Schedule = std::function<void(Duration delay, Duration tolerance, std::function<void()> action)>;

class Task {
public:
    Task() = default;
    // Dropping a task cancels it, so a task held by an object never outlives it.
    ~Task() { cancel(); }
    Task(Task&& other) noexcept = default;
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    static Task start(const Schedule& schedule, Duration delay, Duration tolerance, std::function<void()> action);

    // Waiting: started, neither run nor cancelled.
    bool pending() const { return state_ && !state_->cancelled && !state_->done; }
    void cancel()
    {
        if (state_)
            state_->cancelled = true;
        state_.reset();
    }

private:
    struct State {
        bool cancelled = false;
        bool done = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace quillet
