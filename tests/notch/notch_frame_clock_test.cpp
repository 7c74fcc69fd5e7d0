// The shared frame clock: one wake for the earliest frame anyone needs,
// none while nothing moves, and frames only for the clients that are due.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "notch/notch_frame_clock.h"

namespace quillet {
namespace {

struct Client final : NotchFrameClock::Client {
    std::function<std::optional<double>(double)> next = [](double) { return std::nullopt; };
    std::vector<double> frames;
    std::function<void()> during;
    std::optional<double> nextFrameAt(double now) override { return next(now); }
    void onFrame(double now) override
    {
        frames.push_back(now);
        if (during)
            during();
    }
};

TEST(NotchFrameClockTest, WakesForTheEarliestFrameAndRunsOnlyTheDueOnes)
{
    double now = 10;
    NotchFrameClock clock([&] { return now; });
    Client a;
    Client b;
    clock.add(&a);
    clock.add(&b);
    EXPECT_FALSE(clock.isArmed()) << "nothing moves";

    a.next = [](double) { return 10.5; };
    b.next = [](double) { return 10.2; };
    clock.rearm();
    ASSERT_TRUE(clock.isArmed());
    EXPECT_EQ(clock.armedFor(), 10.2);
    now = 10.2;
    clock.tick();
    EXPECT_EQ(b.frames, std::vector<double> {10.2});
    EXPECT_TRUE(a.frames.empty());

    // A client that goes away during another's frame gets none.
    a.next = [](double) { return 10.2; };
    a.during = [&] { clock.remove(&b); };
    clock.tick();
    EXPECT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(b.frames.size(), 1u) << "b was gone before its turn";
    a.next = [](double) { return std::nullopt; };
    clock.rearm();
    EXPECT_FALSE(clock.isArmed());
}

TEST(NotchFrameClockTest, TellsTimeSinceTheReferenceDate)
{
    // 2026 lies between 25 and 26 years after 2001-01-01.
    const double years = NotchFrameClock::wallNow() / (365.25 * 24 * 3600);
    EXPECT_GT(years, 20);
    EXPECT_LT(years, 40);
}

} // namespace
} // namespace quillet
