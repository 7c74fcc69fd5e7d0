/*
 * Checks how progress becomes the drawn length of a line with a tail at each end, and how that
 * length then moves with time. The expected numbers come from a body of 300 and two tails of 40,
 * 380 in all, so the knot at 337 / 380 turns up in the plain mapping, in the keyframes and in the
 * motion. The motion tests pass the time in as plain seconds, so nothing here waits on a clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/line_glide.h"
#include "core/stroke_end_motion.h"
#include "core/unit_bezier.h"

namespace quillet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LineGlideTest, StrokeEndDrawsTheTailsInTheFirstAndLastPercent)
{
    struct Row {
        double progress, expected;
    };
    // Between 0.01 and 0.99 the end is (40 + 300 * progress) / 380, so 0.01 gives 43 / 380 and
    // 0.99 gives 337 / 380. The outer hundredths cover the tails: 0.005 is half of 43. Finite
    // input is clamped to 0..1, while NaN and infinity both count as 0.
    const Row rows[] {
        {0, 0},
        {0.005, 21.5 / 380},
        {0.01, 43.0 / 380},
        {0.5, 0.5},
        {0.99, 337.0 / 380},
        {1, 1},
        {1.5, 1},
        {-0.2, 0},
        {kNaN, 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(LineGlide::strokeEnd(r.progress, 300, 40), r.expected, 1e-12) << r.progress;
    EXPECT_EQ(LineGlide::strokeEnd(0.3, 0, 0), 0.3); // nothing to measure
}

TEST(LineGlideTest, KeyframesFromHalfway)
{
    // Times are shares of the progress still to go: the knot at 0.99 lies 0.49 into the remaining
    // 0.5, hence 0.98.
    const auto k = LineGlide::keyframes(0.5, 300, 40);
    ASSERT_EQ(k.values.size(), 3u);
    EXPECT_DOUBLE_EQ(k.values[0], 0.5);
    EXPECT_DOUBLE_EQ(k.values[1], 337.0 / 380);
    EXPECT_EQ(k.values[2], 1);
    EXPECT_EQ(k.times[0], 0);
    EXPECT_DOUBLE_EQ(k.times[1], 0.98);
    EXPECT_EQ(k.times[2], 1);

    // A start at 0 still has both knots ahead, which makes four values. A start at 1 has nowhere
    // to go and keeps a single one.
    EXPECT_EQ(LineGlide::keyframes(0, 300, 40).values.size(), 4u);
    const auto full = LineGlide::keyframes(kNaN, 300, 40); // taken as 0
    EXPECT_EQ(full.values.front(), 0);
    EXPECT_EQ(LineGlide::keyframes(1, 300, 40).values.size(), 1u);
}

TEST(LineGlideTest, RunAdvances)
{
    struct Row {
        LineGlide::Run run;
        double elapsed;
        LineGlide::Run expected;
    };
    // Each run holds a progress and the seconds left to full. Ten of 20 seconds cover half of the
    // remaining 0.5, giving 0.75. Negative time leaves the progress alone and lengthens the wait.
    // A run with no seconds, with zero seconds or already at 1 comes back unchanged.
    const Row rows[] {
        {{0.5, 20.0}, 10, {0.75, 10.0}},
        {{0.5, 20.0}, 30, {1, 0.0}},
        {{0.5, 20.0}, -5, {0.5, 25.0}},
        {{0.5, std::nullopt}, 10, {0.5, std::nullopt}},
        {{0.5, 0.0}, 10, {0.5, 0.0}},
        {{1, 20.0}, 10, {1, 20.0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.run.advanced(r.elapsed), r.expected);
}

TEST(StrokeEndMotionTest, GlidesToFullWhenTheFocusEnds)
{
    const auto m = StrokeEndMotion::apply(0.2, 20.0, 0.5, 300, 40, 100);
    EXPECT_EQ(m.kind(), StrokeEndMotion::Kind::glide);
    EXPECT_EQ(m.target(), 1);
    // The glide starts from the position for progress 0.5, not from the shown 0.2. At 119.6 it is
    // 19.6 / 20 = 0.98 of the way through, exactly on the last knot.
    EXPECT_DOUBLE_EQ(m.valueAt(100), 0.5);
    EXPECT_NEAR(m.valueAt(119.6), 337.0 / 380, 1e-9);
    EXPECT_EQ(m.valueAt(120), 1);
    EXPECT_TRUE(m.isMoving(119.9));
    EXPECT_FALSE(m.isMoving(120));
}

TEST(StrokeEndMotionTest, StepsFromTheShownValueOrSetsAtOnce)
{
    // Too short to glide: a step along the step curve.
    const auto step = StrokeEndMotion::apply(0.2, 0.04, 0.5, 300, 40, 10);
    EXPECT_EQ(step.kind(), StrokeEndMotion::Kind::step);
    EXPECT_DOUBLE_EQ(step.valueAt(10), 0.2);
    // The step lasts 0.6 s, so 10.3 is its midpoint and the eased share of the 0.3 distance has
    // been covered.
    EXPECT_NEAR(step.valueAt(10.3), 0.2 + 0.3 * UnitBezier::ease().value(0.5), 1e-12);
    EXPECT_DOUBLE_EQ(step.valueAt(10.6), 0.5);
    EXPECT_FALSE(step.isMoving(10.6));

    struct Row {
        std::optional<double> shown;
        double progress;
    };
    // Nothing is animated without a usable shown value, or when the shown one is as close to the
    // target as 0.5004 is to 0.5.
    const Row unmoved[] {{std::nullopt, 0.5}, {0.5004, 0.5}, {1, 1}, {kNaN, 0.5}};
    for (const Row& r : unmoved) {
        const auto m = StrokeEndMotion::apply(r.shown, std::nullopt, r.progress, 300, 40, 0);
        EXPECT_EQ(m.kind(), StrokeEndMotion::Kind::none);
        EXPECT_EQ(m.valueAt(0), m.target());
        EXPECT_FALSE(m.isMoving(0));
    }
    // A full line that had moved is animated there.
    EXPECT_EQ(StrokeEndMotion::apply(0.9, 30.0, 1, 300, 40, 0).kind(), StrokeEndMotion::Kind::step);
}

TEST(StrokeEndMotionTest, NextMoveIsWhenTheTipHasMovedAQuantum)
{
    // From 0.5 over 100 s: values 0.5, 337/380, 1 at times 0, 0.98, 1.
    const auto glide = StrokeEndMotion::apply(std::nullopt, 100.0, 0.5, 300, 40, 0);
    const double slope = (337.0 / 380 - 0.5) / 98; // per second on the body
    const auto next = glide.nextMoveAt(10, 0.001);
    ASSERT_TRUE(next);
    // The slope is about 0.00395 per second, so a quantum of 0.001 takes roughly 0.253 s.
    EXPECT_NEAR(*next, 10 + 0.001 / slope, 1e-6);
    EXPECT_NEAR(glide.valueAt(*next) - glide.valueAt(10), 0.001, 1e-9);
    // Across a knot: the steeper tail is reached first.
    const auto late = glide.nextMoveAt(97.9, 0.01);
    // The last 0.1 s of body adds only about 0.0004; the tail, at about 0.057 per second, supplies
    // the rest near 98.27. The body's slope alone would put the answer past the end.
    ASSERT_TRUE(late);
    EXPECT_NEAR(glide.valueAt(*late) - glide.valueAt(97.9), 0.01, 1e-9);
    EXPECT_EQ(glide.nextMoveAt(99.999, 0.5), 100); // never more than the end
    EXPECT_FALSE(glide.nextMoveAt(100, 0.001));    // at rest

    const auto step = StrokeEndMotion::apply(0.2, std::nullopt, 0.5, 300, 40, 10);
    EXPECT_EQ(step.nextMoveAt(10.1, 0.001), 10.1); // every frame while it steps
    EXPECT_FALSE(step.nextMoveAt(10.6, 0.001));
    EXPECT_FALSE(StrokeEndMotion().nextMoveAt(0, 0.001));
}

} // namespace
} // namespace quillet
