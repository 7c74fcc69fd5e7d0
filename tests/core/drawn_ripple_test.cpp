/*
 * Checks the numbers that the ripple is drawn from: ring radii and strengths over time, the still
 * form, the size taken from the overlay's place, the overall strength, and the uniform array that
 * packs them all. The moving list holds five radii and then five strengths, the still list three
 * and three. The uniforms test computes its expected rings with the same functions, so it checks
 * only the packing; the tables before it pin the values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/drawn_ripple.h"

namespace quillet {
namespace {

using Rings = DrawnRipple::Rings;

// A life of 7.5 s with a birth every 1.5 s means at most five rings at once, hence five slots. The
// oldest living ring comes first.
TEST(DrawnRipple, RingsBornEveryOneAndAHalfSecondsLiveSevenAndAHalf)
{
    struct Case {
        const char* what;
        double leftAt;
        bool leaving;
        double t;
        Rings expected;
    };
    // At 3 s the rings born at 0, 1.5 and 3 have the ages 3, 1.5 and 0, so the radii fall from
    // slot to slot down to the 20 of a newborn ring. In the rows that leave at 4, the ring due at
    // 4.5 never comes, and the last one, born at 3, is gone at 10.5.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // size 1000: radii in thousandths of the largest.
    const Case cases[] = {
        {"the first ring at its birth", 0, false, 0, {20, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"full strength at age 0.08", 0, false, 0.6, {232.294410296, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"three rings, the newest just born", 0, false, 3,
            {796.759707121, 510.840809801, 20, 0, 0, 0.785470517, 0.885730327, 0, 0, 0}},
        {"ring 0 gone: ring 1 takes the first slot", 0, false, 7.5,
            {985.474424641, 929.361113676, 796.759707121, 510.840809801, 20, 0.374356523, 0.754742916, 0.785470517,
                0.885730327, 0}},
        {"no ring is born after the exit began", 4, true, 4.5,
            {929.361113676, 796.759707121, 510.840809801, 0, 0, 0.754742916, 0.785470517, 0.885730327, 0, 0}},
        {"the last ring fades out over its own life", 4, true, 10.4,
            {999.94447413, 0, 0, 0, 0, 0.000700777, 0, 0, 0, 0}},
        {"gone 7.5 s after the last birth", 4, true, 10.5, {}},
        {"before the start", 0, false, -0.01, {}},
        {"not a number", 0, false, nan, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rings rings = DrawnRipple::rings(c.leftAt, c.leaving, c.t, 1000);
        // Goes through all ten slots, so unused ones must be exactly as empty as the table says;
        // an empty expected list stands for ten zeros.
        for (std::size_t i = 0; i < rings.size(); ++i)
            EXPECT_NEAR(rings[i], c.expected[i], 1e-6) << "slot " << i;
    }
}

TEST(DrawnRipple, RingZeroOnlyWhenTheExitBeganBeforeItsStart)
{
    // Ring 0 is born at 0 and lives on; later rings never come.
    const Rings rings = DrawnRipple::rings(-2, true, 2, 1000);
    // The radius has grown past the 20 of its birth, so the ring is really moving. The ring due at
    // 1.5 stays away although t is already 2.
    EXPECT_GT(rings[0], 20);
    EXPECT_GT(rings[5], 0);
    EXPECT_EQ(rings[1], 0);
}

TEST(DrawnRipple, AtThreeQuartersOfItsLifeARingHasThreeQuartersOfItsStrength)
{
    // At 5.625 s ring 0 is still the oldest one alive, so its strength is in slot 5.
    const Rings rings = DrawnRipple::rings(0, false, 0.75 * 7.5, 1000);
    EXPECT_NEAR(rings[5], 0.75, 1e-9);
}

TEST(DrawnRipple, StillRingsStandAndFadeInOverOnePointTwoSeconds)
{
    struct Case {
        double t;
        double v;
    };
    // The time changes only the strengths: the radii are there even before the start. Half-way
    // through the fade the value is 0.68 and not 0.5, because the rise is eased. The outer rings
    // follow at 0.85 and 0.7 of the first.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.6, 0.6846431874274606}, {1.2, 1}, {30, 1}};
    for (const Case& c : cases) {
        const auto rings = DrawnRipple::stillRings(c.t, 1000);
        const DrawnRipple::StillRings expected {160, 300, 440, c.v, 0.85 * c.v, 0.7 * c.v};
        for (std::size_t i = 0; i < rings.size(); ++i)
            EXPECT_NEAR(rings[i], expected[i], 1e-7) << "t " << c.t << " slot " << i;
    }
}

TEST(DrawnRipple, SizeReachesPastTheFarthestCorner)
{
    // The pill at the top centre of 1920 x 1080: corners 960 across, 1048 down.
    const OverlayPlace pill = OverlayPlace::withPill(1920, 1080);
    // The rings start 32 points below the top edge, which leaves 1080 - 32 = 1048 to the bottom
    // corners.
    EXPECT_NEAR(DrawnRipple::farthestCorner(pill), std::hypot(960.0, 1048.0), 1e-9);
    EXPECT_NEAR(DrawnRipple::size(pill), 1.155 * std::hypot(960.0, 1048.0), 1e-9);
    // A notch off centre reaches for the far side.
    const OverlayPlace side = OverlayPlace::withNotch(1000, 500, 200, 30);
    // The notch centre is 200 from the left edge, so the right corners count: 1000 - 200 = 800
    // across.
    EXPECT_NEAR(DrawnRipple::farthestCorner(side), std::hypot(800.0, 468.0), 1e-9);
}

TEST(DrawnRipple, StrengthIsTheEnvelopeTimesTheExit)
{
    struct Case {
        bool still;
        double t;
        std::optional<double> leaving;
        double duration;
        double expected;
    };
    // The moving picture rises over 2.6 s, with the same eased value at half time as the still
    // rings. The still one begins at 1 and knows only the exit. Half of a 3 s exit leaves 0.5, a
    // full one 0.
    const Case cases[] = {
        {false, 0, std::nullopt, 0, 0},
        {false, 1.3, std::nullopt, 0, 0.6846431874274606},
        {false, 2.6, std::nullopt, 0, 1},
        {false, 2.6, 1.5, 3, 0.5},
        {true, 0, std::nullopt, 0, 1},
        {true, 10, 3, 3, 0},
        {false, -1, std::nullopt, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DrawnRipple::strength(c.still, c.t, c.leaving, c.duration), c.expected, 1e-7) << c.t;
}

TEST(DrawnRipple, UniformsCarryTheIslandInPixelsAndTheRingListInPoints)
{
    // The target is 960 x 540 pixels for a place of 1920 x 1080 points, so the centre at 960, 32
    // becomes 480, 16. Radii are not scaled, which is why the size is taken from the place and not
    // from the frame.
    DrawnRipple::Frame frame;
    frame.width = 960;
    frame.height = 540;
    frame.pixelsPerPoint = 0.5;
    frame.place = OverlayPlace::withPill(1920, 1080);
    frame.t = 3;
    const double size = DrawnRipple::size(frame.place);
    const auto rings = DrawnRipple::rings(0, false, 3, size);
    const DrawnRipple::Uniforms moving = DrawnRipple::uniforms(frame);
    const float head[] = {960, 540, 480, 16, 0.5f, float(DrawnRipple::envelope(3)), 5, 0};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(moving[i], head[i]) << i;
    for (std::size_t i = 0; i < rings.size(); ++i)
        EXPECT_FLOAT_EQ(moving[8 + i], float(rings[i])) << i;
    // The ring list ends at slot 17; the last two slots stay zero.
    EXPECT_EQ(moving[18], 0);
    EXPECT_EQ(moving[19], 0);

    // Leaving at 4 s, half-way through a 3 s exit: no ring after the exit began.
    frame.t = 6.5;
    frame.leftAt = 4;
    frame.leaving = 1.5;
    frame.leavingDuration = 3;
    const DrawnRipple::Uniforms leaving = DrawnRipple::uniforms(frame);
    // At 6.5 s the rise is long complete, so the 0.5 comes from the exit alone, 1.5 s of 3 s.
    EXPECT_NEAR(leaving[5], 0.5, 1e-6);
    const auto left = DrawnRipple::rings(4, true, 6.5, size);
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_FLOAT_EQ(leaving[8 + i], float(left[i])) << i;

    // Resets the whole frame, since the exit values set above would otherwise weaken the still
    // picture as well.
    frame = {};
    frame.width = 100;
    frame.height = 100;
    frame.place = OverlayPlace::withPill(100, 100);
    frame.still = true;
    frame.t = 0.6;
    const DrawnRipple::Uniforms still = DrawnRipple::uniforms(frame);
    EXPECT_EQ(still[5], 1) << "the still picture has no envelope";
    // Slot 6 tells how many rings the list holds. With three of them the radii take slots 8 to 10
    // and the strengths 11 to 13, so slot 14 must be empty.
    EXPECT_EQ(still[6], 3);
    const auto fixed = DrawnRipple::stillRings(0.6, DrawnRipple::size(frame.place));
    for (std::size_t i = 0; i < fixed.size(); ++i)
        EXPECT_FLOAT_EQ(still[8 + i], float(fixed[i])) << i;
    EXPECT_EQ(still[14], 0);
}

} // namespace
} // namespace quillet
