/*
 * Pins down when a countdown has to be redrawn, and that a schedule built from the engine follows
 * it. A schedule yields its start and then, if it has an anchor, one moment 50 ms after each whole
 * second measured from that anchor, going on past the anchor itself. Most checks give moments as
 * seconds from the end, so negative numbers lie before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ranges>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "timer/countdown_schedule.h"
#include "timer/duration_text.h"

namespace quillet {
namespace {

// Seconds since the reference date; 800000000 is in 2026.
const WallDate kEnd {800'000'000.0};

// The limit is needed because an anchored schedule goes on past the end; without an anchor it
// stops by itself, so asking for 5 gives 1.
std::vector<double> firstEntries(const CountdownSchedule& schedule, WallDate start, std::size_t count)
{
    std::vector<double> out;
    for (WallDate d : schedule.entries(start) | std::views::take(count))
        out.push_back(d.secondsSince(kEnd));
    return out;
}

void expectSeconds(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    // Near 800000000 neighbouring doubles are about 1.2e-7 apart, so moments cannot be compared
    // exactly.
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "entry " << i;
}

TEST(CountdownSchedule, WithoutAnAnchorDrawsOnceAtTheStart)
{
    const CountdownSchedule schedule;
    expectSeconds(firstEntries(schedule, kEnd.plusSeconds(-12.3), 5), {-12.3});
}

TEST(CountdownSchedule, RedrawsFiftyMillisecondsAfterEachWholeSecondFromTheAnchor)
{
    // In the first case the next whole second after -1499.2 is -1499, and 50 ms later is -1498.95.
    // From -1499.98 the mark at -1499.95 is left out, although it is still ahead.
    struct Case {
        double start; // seconds from the anchor
        std::vector<double> expected;
    };
    const Case cases[] = {
        {-1499.2, {-1499.2, -1498.95, -1497.95, -1496.95}},
        {-1500.0, {-1500.0, -1498.95, -1497.95}}, // on a whole second: the next whole second
        {-1499.98, {-1499.98, -1498.95}},         // 20 ms after a whole second: the start itself draws it
        {-1499.0001, {-1499.0001, -1498.95}},
        {-1498.9999, {-1498.9999, -1497.95}},
        {-0.4, {-0.4, 0.05, 1.05}},
        {0.0, {0.0, 1.05}},
        {2.5, {2.5, 3.05, 4.05}}, // after the anchor it goes on counting
    };
    const CountdownSchedule schedule {kEnd};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        expectSeconds(firstEntries(schedule, kEnd.plusSeconds(c.start), c.expected.size()), c.expected);
    }
}

TEST(CountdownSchedule, EveryRedrawShowsANewSecondLeft)
{
    const CountdownSchedule schedule {kEnd};
    const auto shownAt = [](double fromEnd) {
        return roundedSeconds(Duration::fromSeconds(-fromEnd), SecondsRounding::up);
    };
    // The marks after the start run from -9.95 to -0.95. At -9.95 the time left rounds up to 10;
    // 60 ms earlier it was 10.01 and showed 11.
    const std::vector<double> entries = firstEntries(schedule, kEnd.plusSeconds(-10.7), 11);
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(shownAt(entries[0]), 11);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_EQ(shownAt(entries[i]), 11 - std::int64_t(i)) << "entry " << i;
        // The seconds left changed less than a tenth of a second before.
        EXPECT_EQ(shownAt(entries[i] - 0.06), 11 - std::int64_t(i) + 1) << "entry " << i;
    }
}

class CountdownScheduleFollowingEngine : public ::testing::Test {
protected:
    // Declared before the engine because members are built in this order and the engine takes the
    // clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine {clock, FocusPlan::standard()};
};

TEST_F(CountdownScheduleFollowingEngine, IsAnchoredAtTheRunningPhasesEndOnly)
{
    EXPECT_FALSE(CountdownSchedule::following(engine).anchor) << "idle";

    ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
    clock->advance(Duration::fromSeconds(0.8));
    const CountdownSchedule running = CountdownSchedule::following(engine);
    ASSERT_TRUE(running.anchor);
    EXPECT_NEAR(running.anchor->secondsSince(clock->date()), 1499.2, 1e-6);
    // 1500 shows now; 1499 from 0.2 s on, drawn 50 ms later.
    std::vector<double> fromNow;
    for (WallDate d : running.entries(clock->date()) | std::views::take(3))
        fromNow.push_back(d.secondsSince(clock->date()));
    expectSeconds(fromNow, {0.0, 0.25, 1.25});

    ASSERT_TRUE(engine.handle(FocusCommand::pause).hasValue());
    const CountdownSchedule paused = CountdownSchedule::following(engine);
    EXPECT_FALSE(paused.anchor) << "paused";
    const auto entries = paused.entries(clock->date());
    EXPECT_EQ(std::ranges::distance(entries), 1);
    EXPECT_EQ(*entries.begin(), clock->date());

    // A resume after 10.5 s moves the end, and the redraws with it.
    clock->advance(Duration::fromSeconds(10.5));
    ASSERT_TRUE(engine.handle(FocusCommand::resume).hasValue());
    const CountdownSchedule resumed = CountdownSchedule::following(engine);
    ASSERT_TRUE(resumed.anchor);
    // Time spent paused does not count: 1499.2 s are still left, so the end lies 10.5 s later than
    // in the schedule taken before the pause, which kept its own anchor.
    EXPECT_NEAR(resumed.anchor->secondsSince(clock->date()), 1499.2, 1e-6);
    EXPECT_NE(resumed, running);
}

TEST_F(CountdownScheduleFollowingEngine, AHeldPhaseIsDrawnOnce)
{
    ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
    // This is the whole work phase. Once done, the engine has no running end to count towards, so
    // there is no anchor.
    clock->advance(Duration::minutes(25));
    engine.advance();
    ASSERT_TRUE(engine.isDone());
    EXPECT_FALSE(CountdownSchedule::following(engine).anchor);
}

} // namespace
} // namespace quillet
