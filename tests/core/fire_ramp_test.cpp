// The wildfire picture's fire colours: one ramp, read by heat, brightened,
// capped, and encoded for the painter.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fire_ramp.h"
#include "core/wildfire.h"

namespace quillet {
namespace {

TEST(FireRamp, TheRampIsMadeOnceWhateverIsAsked)
{
    int made = 0;
    int asked = 0;
    // The function passed in counts its own calls, so a ramp rebuilt on each read would show up as
    // made above 1.
    const FireRamp ramp([&](int count) {
        ++made;
        asked = count;
        return Wildfire::blackbody(count);
    });
    for (int i = 0; i < 300; ++i)
        ramp.colour(i / 299.0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(asked, 256);
    EXPECT_EQ(ramp.colourCalls(), 300);
}

TEST(FireRamp, ColoursAreTheBlackbodySamplesBrightenedAndCapped)
{
    const auto samples = Wildfire::blackbody(256);
    const FireRamp& ramp = FireRamp::shared();
    const auto lifted = [&](int i, int c) { return std::min(samples[std::size_t(i)][std::size_t(c)] * 2.8, 1.0); };
    struct Row {
        double f;
        int index;
    };
    // The index is the heat times 255 with the fraction cut off: 0.45 gives 114.75 and so 114.
    // Heat outside 0 to 1 is clamped to the ends, and NaN has to become 0 before it is turned into
    // an index.
    for (const Row& r : {Row {0, 0}, Row {0.45, 114}, Row {0.75, 191}, Row {1, 255}, Row {-2, 0}, Row {7, 255},
             Row {std::nan(""), 0}}) {
        const LookRgb c = ramp.colour(r.f);
        EXPECT_DOUBLE_EQ(c.red, lifted(r.index, 0)) << r.f;
        EXPECT_DOUBLE_EQ(c.green, lifted(r.index, 1)) << r.f;
        EXPECT_DOUBLE_EQ(c.blue, lifted(r.index, 2)) << r.f;
    }
    // Hot is capped red, and stays warm: red over green over blue.
    const LookRgb hot = ramp.colour(1);
    EXPECT_DOUBLE_EQ(hot.red, 1);
    EXPECT_GT(hot.green, hot.blue);
    // An empty ramp gives black.
    const FireRamp none([](int) { return FireRamp::Samples {}; });
    // With no samples even index 0 would be out of range, so the empty case has to be answered
    // first.
    EXPECT_EQ(none.colour(0.5), (LookRgb {0, 0, 0}));
}

TEST(FireRamp, EncodesLinearLightForThePainter)
{
    EXPECT_DOUBLE_EQ(FireRamp::encode(0.0), 0);
    EXPECT_DOUBLE_EQ(FireRamp::encode(1.0), 1);
    // This is the sRGB curve. Very dark values lie on its straight part, times 12.92; above it,
    // 0.5 gives 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354. Input outside 0 to 1 is clamped, and NaN
    // becomes 0.
    EXPECT_DOUBLE_EQ(FireRamp::encode(0.002), 0.002 * 12.92);
    EXPECT_NEAR(FireRamp::encode(0.2), 0.4845, 1e-4);
    EXPECT_NEAR(FireRamp::encode(0.5), 0.7354, 1e-4);
    EXPECT_DOUBLE_EQ(FireRamp::encode(3.0), 1);
    EXPECT_DOUBLE_EQ(FireRamp::encode(-1.0), 0);
    EXPECT_DOUBLE_EQ(FireRamp::encode(std::nan("")), 0);
}

} // namespace
} // namespace quillet
