/*
 * Covers the timing and geometry of the red alert as pure functions of time and size. One group
 * follows the pulse from its curve to its keyframes to its value on the clock, another the gate
 * that fades the whole effect in and out, and the last the quarter-size picture and the glow
 * placed in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/red_alert.h"

namespace quillet {
namespace {

TEST(RedAlert, PulseRisesInTheFirstFourteenthOfABeatAndFallsWithACubicTail)
{
    struct Case {
        double phase;
        double expected;
    };
    // The rise is linear up to phase 0.14. After it the value is 0.1 + 0.9 * ((1 - phase) /
    // 0.86)³: at 0.5 that is 0.1 + 0.9 * 0.19652 = 0.27687.
    const Case cases[] = {
        {0, 0.1}, {0.07, 0.55}, {0.14, 1.0}, {0.5, 0.2768712188863874}, {0.6, 0.19055806406983036}, {1, 0.1},
        // Outside a beat it holds its ends.
        {-1, 0.1}, {2, 0.1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RedAlert::pulse(c.phase), c.expected, 1e-12) << c.phase;
}

TEST(RedAlert, SixtySixKeysWhoseLastEqualsTheFirst)
{
    const auto keys = RedAlert::pulseKeyframes();
    ASSERT_EQ(keys.size(), 66u);
    EXPECT_FLOAT_EQ(keys.front(), 0.1f);
    EXPECT_FLOAT_EQ(keys.back(), 0.1f) << "frac(65 / 65) is 0";
    // Key 9 sits at phase 0.138 and key 10 at 0.154. The peak at 0.14 falls between them, so the
    // keyframed pulse stays a little under 1.
    EXPECT_FLOAT_EQ(keys[9], float(RedAlert::pulse(9.0 / 65)));
}

TEST(RedAlert, PulsesInStepWithTheClock)
{
    // A beat lasts 1.1, so these times all fall on the start of one.
    for (double t : {0.0, 1.1, 2.2, 110.0})
        EXPECT_NEAR(RedAlert::pulseAt(t), 0.1, 1e-6) << t;
    // Between keys the keyframes run straight, close to the curve.
    for (double phase : {0.05, 0.14, 0.3, 0.6, 0.9})
        EXPECT_NEAR(RedAlert::pulseAt(3 * 1.1 + phase * 1.1), RedAlert::pulse(phase), 0.02) << phase;
    EXPECT_GT(RedAlert::pulseAt(0.14 * 1.1), RedAlert::pulseAt(0.6 * 1.1));
    EXPECT_NEAR(RedAlert::pulseAt(std::numeric_limits<double>::quiet_NaN()), 0.1, 1e-6);
}

TEST(RedAlert, TheGateFadesInAndOutFromWhereItStood)
{
    struct Case {
        double t;
        std::optional<double> leftAt;
        double duration;
        double expected;
    };
    // An exit scales the level held at leftAt. Leaving at 1.25 starts from 0.5, and at 2.5 half of
    // the exit has passed, which leaves 0.25.
    const Case cases[] = {
        {-1, std::nullopt, 0, 0},
        {0, std::nullopt, 0, 0},
        {1.25, std::nullopt, 0, 0.5},
        {2.5, std::nullopt, 0, 1},
        {100, std::nullopt, 0, 1},
        // Leaving half-way in: out from 0.5.
        {1.25, 1.25, 2.5, 0.5},
        {2.5, 1.25, 2.5, 0.25},
        {3.75, 1.25, 2.5, 0},
        // Leaving once it stood: out from 1.
        {5, 5, 2.5, 1},
        {6.25, 5, 2.5, 0.5},
        {60, 5, 2.5, 0},
        // An exit of no length, and one before the start.
        {5.01, 5, 0, 0},
        {1, -1, 2.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RedAlert::gate(c.t, c.leftAt, c.duration), c.expected, 1e-9)
            << c.t << " leaving at " << c.leftAt.value_or(-99);
    EXPECT_NEAR(RedAlert::fadeFrom(1.25), 0.5, 1e-9);
    EXPECT_NEAR(RedAlert::fadeFrom(5), 1, 1e-12);
}

TEST(RedAlert, SettlesOnceTheFadeOrTheExitIsOver)
{
    EXPECT_FALSE(RedAlert::settled(2.49, std::nullopt, 0));
    EXPECT_TRUE(RedAlert::settled(2.5, std::nullopt, 0));
    // With an exit the end is leftAt + duration, 5 + 2.5 = 7.5, and that moment itself counts as
    // settled.
    EXPECT_FALSE(RedAlert::settled(7.4, 5, 2.5));
    EXPECT_TRUE(RedAlert::settled(7.5, 5, 2.5));
}

TEST(RedAlert, TheGlowPictureIsAQuarterOfThePoints)
{
    struct Case {
        double width;
        double height;
        RedAlert::PictureSize expected;
    };
    // Quarters round up, as 982 / 4 = 245.5 becomes 246, and the result is held between 1 and
    // 32768. A width that isn't a number gives 1.
    const Case cases[] = {
        {1512, 982, {378, 246}},
        {1920, 1080, {480, 270}},
        {1, 1, {1, 1}},
        {4, 4, {1, 1}},
        {5, 7, {2, 2}},
        {0, -10, {1, 1}},
        {std::numeric_limits<double>::quiet_NaN(), 1e12, {1, 32768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedAlert::pictureSize(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(RedAlert, TheGlowIsCentredOnTheIslandAndReachesTheFarthestCorner)
{
    const RedAlert::Glow glow = RedAlert::glow(OverlayPlace::withPill(1920, 1080));
    // The glow is measured in picture pixels: 960 / 4 = 240 across and 32 / 4 = 8 down.
    EXPECT_DOUBLE_EQ(glow.x, 240);
    EXPECT_DOUBLE_EQ(glow.y, 8);
    EXPECT_NEAR(glow.radius, std::hypot(960.0, 1048.0) / 4, 1e-9);
    EXPECT_EQ(RedAlert::glow(OverlayPlace {2, 2, 1, 1}).radius, 1) << "never below one pixel";
}

} // namespace
} // namespace quillet
