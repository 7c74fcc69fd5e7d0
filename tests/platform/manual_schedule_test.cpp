/*
 * Checks that ManualSchedule runs waits by deadline, not by the order they were started, with its
 * clock standing at the deadline of the wait being run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

TEST(ManualSchedule, RunsWaitsInDeadlineOrderIncludingOnesStartedOnTheWay)
{
    ManualSchedule manual;
    std::vector<std::pair<int, double>> ran;
    const auto at = [&] { return manual.clock()->now().toSeconds(); };
    auto schedule = manual.schedule();
    schedule(Duration::seconds(2), Duration::zero(), [&] { ran.push_back({2, at()}); });
    schedule(Duration::seconds(1), Duration::zero(), [&] {
        ran.push_back({1, at()});
        schedule(Duration::milliseconds(500), Duration::zero(), [&] { ran.push_back({15, at()}); });
    });

    // The wait started at 1 s is due at 1.5 s, so this single step must run both; the next one
    // reaches 2 s exactly.
    manual.advance(Duration::milliseconds(1900));
    manual.advance(Duration::milliseconds(100));
    const std::vector<std::pair<int, double>> expected {{1, 1.0}, {15, 1.5}, {2, 2.0}};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(manual.waiting(), 0u);
}

} // namespace
} // namespace quillet
