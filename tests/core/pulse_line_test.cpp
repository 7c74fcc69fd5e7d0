/*
 * Checks the timing of a pulse whose head runs along a path at 48 points a second and starts again
 * after each cycle. The path length fixes the cycle, the cycle fixes the period, and head() places
 * the pulse at a given time. nextTimeWithin() is the inverse: it tells how long nothing needs
 * drawing, and its answers are fed back into head() as a cross-check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/pulse_line.h"

namespace quillet {
namespace {

using D = PulseLine::Direction;

TEST(PulseLineTest, CycleAndPeriodFollowThePathLength)
{
    struct Row {
        double length, cycle, period;
    };
    // The cycle is the length plus 60, rounded up to a whole number and never below 520. So 460.2
    // gives 520.2 and then 521, while 300 stays at 520. A length that is not a number is treated
    // like 0.
    const Row rows[] {{300, 520, 520.0 / 48}, {600, 660, 13.75}, {460.2, 521, 521.0 / 48}, {0, 520, 520.0 / 48},
        {std::numeric_limits<double>::quiet_NaN(), 520, 520.0 / 48}};
    for (const Row& r : rows) {
        EXPECT_EQ(PulseLine::cycle(r.length), r.cycle) << r.length;
        EXPECT_NEAR(PulseLine::period(r.length), r.period, 1e-12) << r.length;
    }
}

TEST(PulseLineTest, HeadRunsFromBeforeTheStartInEitherDirection)
{
    const double period = PulseLine::period(300);
    struct Row {
        double time;
        D direction;
        double head;
    };
    // Forward, the head is at −30 + 48 × time, so it reaches 0 after 30 / 48 = 0.625 s. Backward
    // it mirrors this within the cycle of 520, starting at 520 − 30 = 490. An infinite time counts
    // as 0.
    const Row rows[] {
        {0, D::forward, -30},
        {0.625, D::forward, 0},
        {6.875, D::forward, 300},
        {period + 0.625, D::forward, 0}, // the next cycle
        {-period + 0.625, D::forward, 0}, // before the reference date
        {0, D::backward, 490},            // out of sight past the end
        {1, D::backward, 442},
        {std::numeric_limits<double>::infinity(), D::forward, -30},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(PulseLine::head(300, r.time, r.direction), r.head, 1e-9) << r.time;
}

TEST(PulseLineTest, SleepsUntilTheHeadReachesTheRange)
{
    const double period = PulseLine::period(300);
    struct Row {
        double now;
        D direction;
        double from, to;
        std::optional<double> at;
    };
    // At 7 s the head is at −30 + 336 = 306, already past the range, so the wait runs into the
    // next cycle. Backward it has to come down from 490 to 300, which takes 190 / 48 s. Forward it
    // never gets beyond 490, so a range from 600 has no answer.
    const Row rows[] {
        {0, D::forward, 0, 300, 0.625},   // on the path from 0.625 s
        {3, D::forward, 0, 300, 3},       // already on it
        {7, D::forward, 0, 300, period + 0.625}, // past the end: the next cycle
        {0, D::forward, -33, 120, 0},     // the range starts before the head does
        {0, D::backward, 0, 300, 190.0 / 48},
        {0, D::forward, 600, 700, std::nullopt}, // beyond where the head ever goes
        {0, D::forward, 10, 5, std::nullopt},    // empty
    };
    for (const Row& r : rows) {
        const auto at = PulseLine::nextTimeWithin(300, r.now, r.direction, r.from, r.to);
        ASSERT_EQ(at.has_value(), r.at.has_value()) << r.now << " " << r.from;
        if (at) {
            EXPECT_NEAR(*at, *r.at, 1e-9) << r.now << " " << r.from;
            // The answer is the very edge of the range, where rounding could put the head on
            // either side. The extra 1e-9 s moves it only about 5e-8 points, well inside the
            // tolerance.
            const double head = PulseLine::head(300, *at + 1e-9, r.direction);
            EXPECT_GE(head, r.from - 1e-6);
            EXPECT_LE(head, r.to + 1e-6);
        }
    }
}

TEST(PulseLineTest, FadeTableIsARaisedCosine)
{
    const auto& v = PulseLine::fadeTable();
    EXPECT_DOUBLE_EQ(v.front(), 1);
    EXPECT_NEAR(v[16], 0.5, 1e-12);
    EXPECT_NEAR(v.back(), 0, 1e-12);
    // Each entry must be strictly smaller than the one before, so the fade has no flat steps.
    for (std::size_t j = 1; j < v.size(); ++j)
        EXPECT_LT(v[j], v[j - 1]);
}

} // namespace
} // namespace quillet
