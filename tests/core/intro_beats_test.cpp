/*
 * Tests a six-second looping animation as pure functions of time. A Run holds a start and an
 * optional end; loopPosition() maps a moment to a percentage of the loop, and the Esc and keys
 * functions turn that percentage into key state, snow and glow. Restarting or winding down yields
 * a new Run with a shifted start or a set end, so the tests read the outcome back from those
 * times.
 */
#include <gtest/gtest.h>

#include "core/intro_beats.h"

namespace quillet {
namespace {

using IntroBeats::Run;
using namespace IntroBeats;

Duration at(double seconds) { return Duration::fromSeconds(seconds); }
// Converts a loop percentage to time, so 50 becomes 3 seconds.
Duration atPercent(double p) { return at(p / 100 * 6); }

TEST(IntroBeats, EscMomentFollowsItsKeyframes)
{
    struct Row {
        double p;
        bool down;
        double snow;
        double glow;
    };
    // The key is down from 61 up to, but not including, 70. Snow falls to 0 by 69, while glow
    // takes until 70 to reach 0.35, so at 65 snow is 0.5 and glow about 0.71. Both climb back from
    // 86 to 100, which puts 93 exactly half-way.
    const Row rows[] = {
        {0, false, 1, 1},
        {60.9, false, 1, 1},
        {61, true, 1, 1},
        {65, true, 0.5, 1 - 0.65 * 4 / 9},
        {69, true, 0, 0.35 + 0.65 / 9},
        {69.99, true, 0, 0.35 + 0.65 * 0.01 / 9},
        {70, false, 0, 0.35},
        {86, false, 0, 0.35},
        {93, false, 0.5, 0.675},
    };
    for (const Row& row : rows) {
        const EscMoment m = escMomentAtPercent(row.p);
        EXPECT_EQ(m.keyDown, row.down) << row.p;
        EXPECT_NEAR(m.snowLevel, row.snow, 1e-9) << row.p;
        EXPECT_NEAR(m.glowLevel, row.glow, 1e-9) << row.p;
    }
}

TEST(IntroBeats, AStartInTheFutureCountsBackAndAnEndedRunRests)
{
    const IntroBeats::Run future {at(1), std::nullopt};
    // One second before the start, elapsed time is -1 s and must wrap to 5 s, about 83.3 percent,
    // not go negative.
    EXPECT_NEAR(loopPosition(future, at(0)), 5.0 / 6 * 100, 1e-9);
    EXPECT_EQ(escMoment(at(0), future), escMomentAtPercent(5.0 / 6 * 100));

    const IntroBeats::Run ended {at(0), at(4)};
    EXPECT_EQ(escMoment(at(3.9), ended).keyDown, true);
    // Four seconds is 66.7 percent, where a live loop would still hold the key down. The resting
    // result therefore comes from the end time, which is exclusive.
    EXPECT_EQ(escMoment(at(4), ended), EscMoment {});
    EXPECT_EQ(escMoment(at(4), std::nullopt), EscMoment {});
    EXPECT_EQ(keysMoment(at(4), ended, 3), KeysMoment {});
}

TEST(IntroBeats, KeysGoDownFromTheLeftAndComeUpTogether)
{
    struct Row {
        int count;
        double p;
        int down;
    };
    // The last cap lands at 50 and each earlier one 5 points sooner, so three caps go down at 40,
    // 45 and 50. All release at 80.
    const Row rows[] = {
        {0, 50, 0}, {0, 79.9, 0},
        {1, 49.9, 0}, {1, 50, 1}, {1, 79.9, 1}, {1, 80, 0},
        {3, 39.9, 0}, {3, 40, 1}, {3, 45, 2}, {3, 50, 3},
        {4, 35, 1}, {4, 40, 2}, {4, 45, 3}, {4, 50, 4}, {4, 79.9, 4}, {4, 80, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(keysDownAtPercent(row.p, row.count), row.down) << row.count << " caps at " << row.p;
}

TEST(IntroBeats, KeysGlowRampsHoldsAndFades)
{
    // Glow rises from 50 to 62, holds until 86 and fades to 0 at 100; at 99.999 that leaves 0.001
    // / 14.
    const std::pair<double, double> rows[] = {
        {49.9, 0}, {50, 0}, {56, 0.5}, {62, 1}, {86, 1}, {93, 0.5}, {99.999, 0.00007},
    };
    for (const auto& [p, glow] : rows)
        EXPECT_NEAR(keysGlow(p), glow, 1e-4) << p;
}

TEST(IntroBeats, EscRestartPressesAtOnceOrKeepsTheFallingEdge)
{
    const Duration now = at(100);
    // Key up: the new loop stands 0.06 s before its press.
    EXPECT_NEAR((now - restartedEscRun({at(100), std::nullopt}, now).start).toSeconds(), 3.6, 1e-9);
    // Snow gone (A = 0).
    const IntroBeats::Run deep {now - atPercent(75), std::nullopt};
    // 4.14 s is 69 percent, the point where the key is down and snow has just reached 0, so snow
    // does not jump back.
    EXPECT_NEAR((now - restartedEscRun(deep, now).start).toSeconds(), 4.14, 1e-9);
    // Half-way down the falling edge.
    const IntroBeats::Run falling {now - atPercent(65), std::nullopt};
    // 3.9 s is 65 percent, the position it already had.
    EXPECT_NEAR((now - restartedEscRun(falling, now).start).toSeconds(), 3.9, 1e-9);
}

TEST(IntroBeats, KeysRestartJumpsToAllCapsDownKeepingTheGlow)
{
    const Duration now = at(50);
    struct Row {
        IntroBeats::Run run;
        double position;
    };
    // Position 20 jumps ahead to 50, where all caps are down. Position 56 is kept so the
    // half-risen glow does not drop, unless that run has already ended.
    const Row rows[] = {
        {{now - atPercent(20), std::nullopt}, 50},
        {{now - atPercent(56), std::nullopt}, 56},
        {{now - atPercent(56), now}, 50},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(loopPosition(restartedKeysRun(row.run, now), now), row.position, 1e-6);
    EXPECT_EQ(restartedKeysRun(rows[1].run, now).end, std::nullopt);
}

TEST(IntroBeats, WindDownEndsBeforeThePressOrAtTheCycleEnd)
{
    struct Row {
        double seconds;
        double threshold;
        double endsAfter;
    };
    // Before the threshold the run stops at once; past it, the cycle plays out. With three caps
    // the threshold is 40 percent: 2.1 s is 35, so it ends now, while 2.7 s is 45 and leaves 6 -
    // 2.7 = 3.3 s.
    const Row rows[] = {
        {1.0, kEscThreshold, 0},
        {4.2, kEscThreshold, 1.8},
        {2.1, keysThreshold(3), 0},
        {2.7, keysThreshold(3), 3.3},
    };
    for (const Row& row : rows) {
        const IntroBeats::Run run {at(10), std::nullopt};
        // The extra 6 seconds put now in the second cycle, so the end must be worked out from the
        // current cycle, not the first.
        const Duration now = at(10 + 6 + row.seconds);
        const IntroBeats::Run ended = woundDown(run, now, row.threshold);
        EXPECT_EQ(ended.start, run.start);
        ASSERT_TRUE(ended.end);
        EXPECT_NEAR((*ended.end - now).toSeconds(), row.endsAfter, 1e-9) << row.seconds;
    }
    EXPECT_EQ(keysThreshold(0), 50);
    EXPECT_EQ(keysThreshold(4), 35);
}

} // namespace
} // namespace quillet
