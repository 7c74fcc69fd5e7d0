/*
 * Pins a clock driven by hand and a clock that runs at a multiple of the one beneath it. The tests
 * step a ManualClock and compare exact durations, so nothing has to wait for real time.
 * WarpedClock holds that clock through a shared pointer and multiplies the instant, while the wall
 * date passes through unscaled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "core/manual_clock.h"
#include "core/warped_clock.h"

namespace quillet {
namespace {

TEST(ManualClock, StartsAtZeroOnNewYear2026)
{
    ManualClock clock;
    EXPECT_EQ(clock.now(), Duration::zero());
    EXPECT_EQ(clock.date().unixTime(), 1767225600.0);
    // The same address twice: the default date is one object, not a fresh one per call.
    EXPECT_EQ(&ManualClock::defaultDate(), &ManualClock::defaultDate());
}

TEST(ManualClock, AdvanceMovesBothShiftDateOnlyTheDate)
{
    ManualClock clock(Duration::seconds(5), WallDate {1000.0});
    clock.advance(Duration::seconds(90));
    EXPECT_EQ(clock.now(), Duration::seconds(95));
    EXPECT_EQ(clock.date().sinceReference, 1090.0);
    clock.advance(Duration::milliseconds(500));
    EXPECT_EQ(clock.date().sinceReference, 1090.5);
    clock.shiftDate(3600);
    EXPECT_EQ(clock.now(), Duration::milliseconds(95500));
    EXPECT_EQ(clock.date().sinceReference, 4690.5);
}

TEST(ManualClock, ConcurrentAdvancesAreNotLost)
{
    ManualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // An advance changes the instant and the date. If two threads could start from the
            // same reading, a step would vanish and the total would fall short of 4 x 10000.
            for (int i = 0; i < 10000; ++i)
                clock.advance(Duration::seconds(1));
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(clock.now(), Duration::seconds(40000));
    EXPECT_EQ(clock.date().secondsSince(ManualClock::defaultDate()), 40000.0);
}

class WarpedClockTest : public ::testing::Test {
protected:
    // Starts at 100 s rather than zero, so a warped clock that begins at zero must have subtracted
    // the base's reading at its creation.
    std::shared_ptr<ManualClock> base = std::make_shared<ManualClock>(Duration::seconds(100));
};

TEST_F(WarpedClockTest, WarpsTheInstantButNotTheDate)
{
    WarpedClock clock(base, 60);
    EXPECT_EQ(clock.now(), Duration::zero());
    const WallDate start = clock.date();
    base->advance(Duration::seconds(1));
    EXPECT_EQ(clock.now(), Duration::seconds(60));
    EXPECT_EQ(clock.date().secondsSince(start), 1.0);
}

TEST_F(WarpedClockTest, ChangingTheFactorKeepsTheInstantContinuous)
{
    WarpedClock clock(base, 60);
    base->advance(Duration::seconds(10));
    clock.setFactor(1);
    // The 10 s before the change keep their old factor, 10 x 60 = 600. Applying the new factor to
    // the whole span would throw the clock back to 10.
    EXPECT_EQ(clock.now(), Duration::seconds(600));
    EXPECT_EQ(clock.factor(), 1.0);
    base->advance(Duration::seconds(3));
    EXPECT_EQ(clock.now(), Duration::seconds(603));
}

TEST_F(WarpedClockTest, ZeroNegativeOrNonFiniteFactorFreezesButSkipStillMoves)
{
    // The base keeps running from one factor to the next, yet each new clock starts at zero. Every
    // one of these factors is stored as 0.
    for (double factor : {0.0, -3.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        WarpedClock clock(base, factor);
        EXPECT_EQ(clock.factor(), 0.0) << factor;
        base->advance(Duration::seconds(50));
        EXPECT_EQ(clock.now(), Duration::zero()) << factor;
        clock.skip(Duration::seconds(7));
        EXPECT_EQ(clock.now(), Duration::seconds(7)) << factor;
    }
    WarpedClock clock(base, 2);
    clock.setFactor(-1);
    base->advance(Duration::seconds(10));
    EXPECT_EQ(clock.now(), Duration::zero());
}

TEST_F(WarpedClockTest, SkipByZeroOrLessDoesNothing)
{
    WarpedClock clock(base, 1);
    clock.skip(Duration::zero());
    clock.skip(-Duration::seconds(5));
    EXPECT_EQ(clock.now(), Duration::zero());
    clock.skip(Duration::seconds(30));
    base->advance(Duration::seconds(2));
    // 30 s skipped plus 2 s run; the negative skip left no debt behind.
    EXPECT_EQ(clock.now(), Duration::seconds(32));
}

} // namespace
} // namespace quillet
