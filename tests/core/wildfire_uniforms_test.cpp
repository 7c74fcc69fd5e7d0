/*
 * Checks how the settings of a frame are packed into rows of four floats, picked by row name and
 * lane number. `inputs` prepares a 3024 by 1964 screen with Wildfire's own functions, so a change
 * to the box or light grid rules shows up here as well. Tests then alter a few fields before
 * calling `make`.
 */
#include "core/wildfire_uniforms.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using U = WildfireUniforms;

U::Inputs inputs(int columns)
{
    U::Inputs in;
    in.box = Wildfire::box(columns, {3024, 1964});
    in.march = Wildfire::marchSize({3024, 1964}, 0.3);
    in.pixels = {3024, 1964};
    in.lightGrid = Wildfire::lightGrid(in.box);
    // Fade, burn and live get three different values, so a lane that took the wrong one would show
    // it.
    in.envelope = {0.5, 0.25, 1};
    return in;
}

TEST(WildfireUniformsTest, LanesOfTheLargeScreen)
{
    const U u = U::make(inputs(160));
    EXPECT_EQ(u[U::grid], (std::array<float, 4> {160, 100, 64, 1}));
    // The last lane is the column count relative to 160: 96 / 160 = 0.6.
    EXPECT_FLOAT_EQ(U::make(inputs(96))[U::grid][3], 0.6f);
    EXPECT_FLOAT_EQ(u[U::step][3], 28);
    EXPECT_FLOAT_EQ(u[U::burn][2], float(0.9 + 1.3 * 0.25));
    EXPECT_EQ(u[U::fade], (std::array<float, 4> {2, 0.02f, 0.25f, 0.5f}));
    EXPECT_EQ(u[U::output], (std::array<float, 4> {907, 589, 3024, 1964}));
    EXPECT_EQ(u[U::extra], (std::array<float, 4> {384, 40, 25, 16}));
    EXPECT_FLOAT_EQ(u[U::ground][1], 22);
    EXPECT_FLOAT_EQ(u[U::ground][2], 0.006f);
    EXPECT_FLOAT_EQ(u[U::sky][0], float(0.42 * 0.25));
    EXPECT_FLOAT_EQ(u[U::camera][3], 96);
}

TEST(WildfireUniformsTest, ReadyMadeFlamesDimTheOwnFire)
{
    U::Inputs in = inputs(96);
    const U own = U::make(in);
    in.readyMadeFlames = true;
    const U ready = U::make(in);
    // With ready-made flames on, the simulated fire keeps 12 percent of its strength in these two
    // lanes, while the first `look` lane stays as it was.
    EXPECT_FLOAT_EQ(ready[U::look][2], own[U::look][2] * 0.12f);
    EXPECT_FLOAT_EQ(ready[U::light][3], own[U::light][3] * 0.12f);
    EXPECT_EQ(ready[U::look][0], own[U::look][0]);
}

TEST(WildfireUniformsTest, CountersWrap)
{
    struct Case {
        std::uint64_t steps, frame;
        float stepLane, frameLane;
    };
    // Steps wrap at 65536 and frames at 4096, so 8193 = 2 * 4096 + 1 gives 1. A float holds whole
    // numbers exactly just up to 2^24, and a counter that kept growing would start to skip.
    const Case cases[] = {{65535, 4095, 65535, 4095}, {65536, 4096, 0, 0}, {65537, 8193, 1, 1}};
    for (const Case& c : cases) {
        U::Inputs in = inputs(160);
        in.steps = c.steps;
        in.frame = c.frame;
        const U u = U::make(in);
        EXPECT_EQ(u[U::step][2], c.stepLane);
        EXPECT_EQ(u[U::own][3], c.frameLane);
    }
}

TEST(WildfireUniformsTest, StillBitAndHistoryWeight)
{
    U::Inputs in = inputs(48);
    in.still = true;
    in.historyWeight = 0.25;
    const U u = U::make(in);
    EXPECT_EQ(u[U::bed][3], 1);
    EXPECT_EQ(u[U::march][3], 0.25f);
}

} // namespace
} // namespace quillet
