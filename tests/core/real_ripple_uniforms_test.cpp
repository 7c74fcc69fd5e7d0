/*
 * Pins the values that RealRippleUniforms::make computes from the clock, the time since leaving
 * and an optional melt, and the byte layout in which they are handed over. Most tests go through
 * one helper with a fixed screen and origin, so just the timing or the melt varies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/real_ripple_uniforms.h"

namespace quillet {
namespace {

constexpr double kW = 1512, kH = 982, kX = 756, kY = 32;
// The origin is centred across and 32 from the top, so the farthest corners are the bottom ones:
// 756 across and 982 - 32 = 950 down.
const double kCorner = std::sqrt(756.0 * 756.0 + 950.0 * 950.0);

RealRippleUniforms at(double time, std::optional<double> leaving = std::nullopt,
    std::optional<RealRippleMelt> melt = std::nullopt)
{
    return RealRippleUniforms::make(kW, kH, kX, kY, time, leaving, {}, melt);
}

TEST(RealRippleUniforms, CornerDistanceIsToTheFarthestCorner)
{
    EXPECT_NEAR(RealRippleUniforms::cornerDistance(kW, kH, kX, kY), 1214.1, 0.05);
    EXPECT_DOUBLE_EQ(RealRippleUniforms::cornerDistance(100, 50, 0, 0), std::hypot(100.0, 50.0));
    EXPECT_DOUBLE_EQ(RealRippleUniforms::cornerDistance(100, 50, 100, 50), std::hypot(100.0, 50.0));
}

TEST(RealRippleUniforms, GrowInOverTheBuildUp)
{
    struct Case {
        double time;
        double amplitude;
        double fade;
        double reach;
    };
    // With x = time / 4 held to 0..1, amplitude is 3x² - 2x³ and reach is 260 + 1.2 * corner * x.
    // At 0.25, x is 0.0625 and amplitude 0.01171875 - 0.00048828 = 0.01123047.
    const Case cases[] = {
        {0, 0, 0, 260},
        {-3, 0, 0, 260}, // a clock that starts later reads as 0
        {0.125, 0.0028686523, 0.5, 260 + 1.2 * kCorner / 32},
        {0.25, 0.0112304688, 1, 260 + 1.2 * kCorner / 16},
        {2, 0.5, 1, 260 + 0.6 * kCorner},
        {4, 1, 1, 260 + 1.2 * kCorner},
        {60, 1, 1, 260 + 1.2 * kCorner},
    };
    for (const Case& c : cases) {
        const RealRippleUniforms u = at(c.time);
        EXPECT_NEAR(u.amplitude, c.amplitude, 1e-5) << c.time;
        EXPECT_NEAR(u.fade, c.fade, 1e-6) << c.time;
        EXPECT_NEAR(u.reach, c.reach, 1e-3) << c.time;
        EXPECT_FLOAT_EQ(u.time, float(std::max(0.0, c.time)));
        EXPECT_FLOAT_EQ(u.strength, 12);
        EXPECT_FLOAT_EQ(u.waveSize, 280);
        EXPECT_FLOAT_EQ(u.size[0], kW);
        EXPECT_FLOAT_EQ(u.origin[1], kY);
    }
}

TEST(RealRippleUniforms, TheExitCalmsTheWavesThenFadesThePicture)
{
    struct Case {
        double leaving;
        double amplitude;
        double fade;
    };
    const Case cases[] = {
        {0, 1, 1}, {1, 0.5, 1}, {2, 0, 1}, {2.25, 0, 0.5}, {2.5, 0, 0}, {9, 0, 0},
    };
    for (const Case& c : cases) {
        // Time 30 is long past the build-up, so a drop below 1 comes from the exit alone.
        const RealRippleUniforms u = at(30, c.leaving);
        EXPECT_NEAR(u.amplitude, c.amplitude, 1e-6) << c.leaving;
        EXPECT_NEAR(u.fade, c.fade, 1e-6) << c.leaving;
    }
}

TEST(RealRippleUniforms, TheMeltFieldsAreZeroWithoutACopy)
{
    const RealRippleUniforms none = at(5);
    unsigned char tail[24];
    // Compares raw bytes from melt at 40 up to 40 + 24 = 64, the end of the four floats of
    // meltColour.
    std::memcpy(tail, reinterpret_cast<const unsigned char*>(&none) + 40, sizeof tail);
    for (unsigned char b : tail)
        EXPECT_EQ(b, 0);

    const RealRippleUniforms melted = at(5, std::nullopt, RealRippleMelt {0.7f, 0.3f, {0.1f, 0.2f, 0.3f}});
    EXPECT_FLOAT_EQ(melted.melt, 0.7f);
    EXPECT_FLOAT_EQ(melted.tint, 0.3f);
    EXPECT_FLOAT_EQ(melted.meltColour[2], 0.3f);
    // The melt supplies three colour parts; the fourth is filled in as 1.
    EXPECT_FLOAT_EQ(melted.meltColour[3], 1);
}

TEST(RealRippleUniforms, FieldsSitAtTheShadersOffsets)
{
    EXPECT_EQ(offsetof(RealRippleUniforms, origin), 8u);
    EXPECT_EQ(offsetof(RealRippleUniforms, time), 16u);
    EXPECT_EQ(offsetof(RealRippleUniforms, reach), 32u);
    EXPECT_EQ(offsetof(RealRippleUniforms, melt), 40u);
    EXPECT_EQ(offsetof(RealRippleUniforms, meltColour), 48u);
}

} // namespace
} // namespace quillet
