/*
 * Checks how the time elapsed since a preview began is turned into the moment to draw.
 * PreviewTime::elapsed gives the seconds since the start, and PreviewTime::of maps them, per kind
 * of preview, to an effect time, a still-form flag and, for the red alert alone, a brightness. Bad
 * readings are sent through both steps, because a clock can go back and a remainder can round up
 * to a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/preview_time.h"

namespace quillet {
namespace {

using Kind = PreviewTime::Kind;
using Moment = PreviewTime::Moment;

TEST(PreviewTime, EachPreviewMapsElapsedTimeAsItsTableSays)
{
    struct Case {
        Kind kind;
        bool moves;
        bool still;
        double elapsed;
        Moment expected;
    };
    const std::optional<double> none;
    // Where both flags are set, still wins over moves. A moving preview adds elapsed time to a
    // starting point of its own, for example 6 + 3 = 9 for fog, 40 + 3 = 43 for fireflies and 10 +
    // 3 = 13 for the code rain. Without movement the time is a fixed frame that does not depend on
    // elapsed.
    const Case cases[] = {
        {Kind::ripple, true, false, 3, {3, false, none}},
        {Kind::ripple, false, false, 3, {4, false, none}},
        {Kind::ripple, true, true, 3, {0, true, none}},
        {Kind::rain, true, false, 3, {3, false, none}},
        {Kind::rain, false, false, 3, {5.8, false, none}},
        {Kind::rain, true, true, 3, {5.8, false, none}},
        {Kind::fog, true, false, 3, {9, false, none}},
        {Kind::fog, false, false, 3, {6, false, none}},
        {Kind::fog, false, true, 3, {6, false, none}},
        {Kind::fireflies, true, false, 3, {43, false, none}},
        {Kind::fireflies, false, false, 3, {46, false, none}},
        {Kind::fireflies, true, true, 3, {60, true, none}},
        {Kind::snowfall, true, false, 3, {3, false, none}},
        {Kind::snowfall, false, false, 3, {40, false, none}},
        {Kind::snowfall, true, true, 3, {40, true, none}},
        {Kind::codeRain, true, false, 3, {13, false, none}},
        {Kind::codeRain, false, false, 3, {16, false, none}},
        {Kind::codeRain, true, true, 3, {8, false, none}},
        {Kind::lighthouse, true, false, 3, {3, false, none}},
        {Kind::lighthouse, false, false, 3, {0, true, none}},
        {Kind::lighthouse, true, true, 3, {0, true, none}},
        // 0.077 s is half-way up the beat's rise; 1.1 s later it is there again.
        {Kind::redAlert, true, false, 0.077, {0.077, false, 0.55}},
        {Kind::redAlert, false, false, 3, {0, false, 1.0}},
        {Kind::redAlert, true, true, 3, {0, true, 0.55}},
    };
    for (const Case& c : cases) {
        const Moment m = PreviewTime::of(c.kind, c.moves, c.still, c.elapsed);
        SCOPED_TRACE(testing::Message() << int(c.kind) << " moves " << c.moves << " still " << c.still);
        EXPECT_NEAR(m.seconds, c.expected.seconds, 1e-9);
        EXPECT_EQ(m.stillForm, c.expected.stillForm);
        // This has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(m.brightness.has_value(), c.expected.brightness.has_value());
        if (m.brightness) {
            EXPECT_NEAR(*m.brightness, *c.expected.brightness, 1e-9);
        }
    }
    // 1.177 is 0.077 plus one beat of 1.1 s, so the brightness must repeat.
    EXPECT_NEAR(*PreviewTime::of(Kind::redAlert, true, false, 1.177).brightness, 0.55, 1e-9);
    // The real ripple's own fixed frame.
    EXPECT_EQ(PreviewTime::of(Kind::ripple, false, false, 9, 5).seconds, 5);
}

TEST(PreviewTime, AClockThatWentBackNeverGivesANegativeTime)
{
    const Duration start = Duration::seconds(100);
    EXPECT_EQ(PreviewTime::elapsed(start, Duration::seconds(98)), 0);
    EXPECT_EQ(PreviewTime::elapsed(start, start), 0);
    EXPECT_DOUBLE_EQ(PreviewTime::elapsed(start, Duration::milliseconds(101'500)), 1.5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A reading that is negative or not finite counts as 0 elapsed seconds: the ripple is at 0 and
    // the fog at its starting point of 6.
    for (const double bad : {-2.0, nan, -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(PreviewTime::of(Kind::ripple, true, false, bad).seconds, 0) << bad;
        EXPECT_EQ(PreviewTime::of(Kind::fog, true, false, bad).seconds, 6) << bad;
        // Never above full brightness, whatever the reading.
        const double b = *PreviewTime::of(Kind::redAlert, true, false, bad).brightness;
        EXPECT_GE(b, 0.1);
        EXPECT_LE(b, 1.0);
    }
}

TEST(PreviewTime, FractionStaysInsideOneWhateverTheSign)
{
    // Negative values count up from the whole number below, so −0.25 gives 0.75. For −1e-18 the
    // plain v − floor(v) rounds to exactly 1, which lies outside the range, so 0 is expected.
    const double cases[][2] = {{2.25, 0.25}, {-0.25, 0.75}, {-3, 0}, {0, 0}, {-1e-18, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(PreviewTime::fraction(c[0]), c[1], 1e-12) << c[0];
    // Infinity minus its own floor would be NaN.
    EXPECT_EQ(PreviewTime::fraction(std::numeric_limits<double>::infinity()), 0);
}

TEST(PreviewTime, RainAndFogRedrawAtHalfTheRate)
{
    EXPECT_DOUBLE_EQ(PreviewTime::redrawInterval(Kind::rain), 1.0 / 15);
    EXPECT_DOUBLE_EQ(PreviewTime::redrawInterval(Kind::fog), 1.0 / 15);
    EXPECT_DOUBLE_EQ(PreviewTime::redrawInterval(Kind::snowfall), 1.0 / 30);
}

} // namespace
} // namespace quillet
