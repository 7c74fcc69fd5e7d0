/*
 * Checks that a Task's action runs only while the task is alive, neither cancelled nor replaced.
 * Recorded collects the scheduled actions and runs them on demand, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/task.h"

namespace quillet {
namespace {

struct Recorded {
    std::vector<std::function<void()>> actions;
    Schedule schedule()
    {
        return [this](Duration, Duration, std::function<void()> action) { actions.push_back(std::move(action)); };
    }
    void runAll()
    {
        // Emptied first, so an action that schedules again cannot grow the list being walked.
        auto all = std::move(actions);
        for (auto& action : all)
            action();
    }
};

TEST(Task, RunsOnceUnlessCancelledDroppedOrReplaced)
{
    Recorded waits;
    int runs = 0;

    Task kept = Task::start(waits.schedule(), Duration::seconds(1), Duration::zero(), [&] { ++runs; });
    Task cancelled = Task::start(waits.schedule(), Duration::seconds(1), Duration::zero(), [&] { runs += 10; });
    cancelled.cancel();
    {
        Task dropped = Task::start(waits.schedule(), Duration::seconds(1), Duration::zero(), [&] { runs += 100; });
    }
    Task replaced = Task::start(waits.schedule(), Duration::seconds(1), Duration::zero(), [&] { runs += 1000; });
    replaced = Task::start(waits.schedule(), Duration::seconds(1), Duration::zero(), [&] { runs += 10000; });
    EXPECT_TRUE(kept.pending());
    EXPECT_FALSE(cancelled.pending());

    waits.runAll();
    // Every action adds a different power of ten, so 10001 shows that exactly the kept task and
    // the replacement ran.
    EXPECT_EQ(runs, 10001);
    EXPECT_FALSE(kept.pending());
}

} // namespace
} // namespace quillet
