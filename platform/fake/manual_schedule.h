// A schedule driven by hand over a manual clock: advance() moves the clock
// and runs every wait that fell due, in the order of their deadlines.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/manual_clock.h"
#include "core/task.h"

namespace quillet {

class ManualSchedule {
public:
    explicit ManualSchedule(std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>())
        : clock_(std::move(clock))
    {
    }

    Schedule schedule();
    const std::shared_ptr<ManualClock>& clock() const { return clock_; }

    // Moves the clock by `by` in steps to each deadline on the way, running
    // the waits as they fall due (also the ones they start).
    void advance(Duration by);
    void advanceSeconds(double seconds) { advance(Duration::fromSeconds(seconds)); }
    // Runs the waits due now without moving the clock.
    void runDue();
    // Waits not yet run (cancelled tasks still count until they are due).
    std::size_t waiting() const { return waits_->size(); }

private:
    struct Wait {
        Duration at;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<std::vector<Wait>> waits_ = std::make_shared<std::vector<Wait>>();
    std::shared_ptr<std::uint64_t> next_ = std::make_shared<std::uint64_t>(0);
};

} // namespace quillet
