/*
 * Checks the arithmetic behind the wildfire without drawing anything: grid and camera, quality
 * presets, spots, fades, step planning and flame colours. Most tests are tables of inputs and
 * expected results run through one loop. The values build on each other: a preset gives the
 * columns, columns and pixels give the box, and the box gives the light grid. Spots come from a
 * seeded generator, so their tests can demand exact repeats.
 */
#include "core/wildfire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillet {
namespace {

using W = Wildfire;

// A 0 in `distance` or `eye` means that the row doesn't check that value.
struct BoxCase {
    int columns;
    W::Size pixels;
    W::Grid cells;
    double distance;
    double eye;
};

TEST(WildfireTest, BoxesOfTheScreensWeKnow)
{
    const BoxCase cases[] = {
        {160, {3024, 1964}, {160, 100, 64}, 96, 5.873},
        {96, {3024, 1964}, {96, 60, 38}, 57, 0},
        {112, {1920, 1080}, {112, 60, 45}, 67.5, 4.5},
        {72, {1920, 1080}, {72, 39, 29}, 0, 0},
        {48, {1920, 1080}, {48, 26, 19}, 28.5, 0},
    };
    for (const BoxCase& c : cases) {
        const W::Box box = W::box(c.columns, c.pixels);
        // In these rows the depth is 0.4 of the columns, rounded, and the distance is 1.5 times
        // that depth: 112 columns give 44.8, so 45, and then 67.5.
        EXPECT_EQ((W::Grid {box.width, box.height, box.depth}), c.cells) << c.columns;
        if (c.distance > 0) {
            EXPECT_DOUBLE_EQ(box.camera.distance, c.distance) << c.columns;
        }
        if (c.eye > 0) {
            EXPECT_NEAR(box.camera.eye, c.eye, 1e-3) << c.columns;
        }
    }
}

TEST(WildfireTest, CameraOfTheLargeScreen)
{
    const W::Box box = W::box(160, {3024, 1964});
    EXPECT_DOUBLE_EQ(box.camera.tanX, 0.5);
    EXPECT_NEAR(box.camera.tanBottom, -0.0612, 1e-4);
    EXPECT_NEAR(box.camera.tanTop, 0.5883, 1e-4);
    EXPECT_EQ(W::lightGrid(box), (W::Grid {40, 25, 16}));
    // Rounds to the nearest pixel: 3024 * 0.3 = 907.2 gives 907, and 1964 * 0.3 = 589.2 gives 589.
    EXPECT_EQ(W::marchSize({3024, 1964}, 0.3), (W::Size {907, 589}));
}

TEST(WildfireTest, SoftwarePresetAtFullHD)
{
    const W::Quality q = W::quality(W::Preset::software);
    EXPECT_EQ(q, (W::Quality {48, 3, 0.2, 20, 0.5}));
    EXPECT_EQ(W::lightGrid(W::box(q.columns, {1920, 1080})), (W::Grid {12, 7, 5}));
    EXPECT_EQ(W::marchSize({1920, 1080}, q.marchScale), (W::Size {384, 216}));
    // A quarter of the box, rounded up: a depth of 45 gives 11.25 and so 12.
    EXPECT_EQ(W::lightGrid(W::box(112, {1920, 1080})), (W::Grid {28, 15, 12}));
    EXPECT_EQ(W::marchSize({1920, 1080}, 0.28), (W::Size {538, 302}));
}

TEST(WildfireTest, TinyAndOddScreensKeepTheirFloors)
{
    const W::Box wide = W::box(160, {10000, 100});
    // In proportion this screen would get under two rows of cells, so the floor of 8 applies.
    EXPECT_EQ(wide.height, 8);
    EXPECT_GE(wide.camera.eye, 1);
    EXPECT_EQ(W::marchSize({10, 10}, 0.2), (W::Size {8, 8}));
    EXPECT_EQ(W::marchSize({0, 0}, 0.3), (W::Size {8, 8}));
    const W::Box none = W::box(48, {0, 0});
    EXPECT_EQ(none.height, 8);
    // A screen of no size has no aspect ratio, and a division of zero by zero would spread through
    // the camera as NaN.
    EXPECT_TRUE(std::isfinite(none.camera.tanTop));
}

TEST(WildfireTest, ColumnsUnderTheReadyMadeFlamesNeverRise)
{
    struct Case {
        W::Preset preset;
        int own, readyMade;
    };
    const Case cases[] = {{W::Preset::apple10, 160, 96}, {W::Preset::apple9, 128, 80}, {W::Preset::anyOther, 112, 72},
        {W::Preset::software, 48, 48}};
    for (const Case& c : cases) {
        EXPECT_EQ(W::columns(W::quality(c.preset), false), c.own);
        // The software preset already has 48 columns, so ready-made flames leave it there while
        // the other presets drop.
        EXPECT_EQ(W::columns(W::quality(c.preset), true), c.readyMade);
    }
}

TEST(WildfireTest, RedBlackThreads)
{
    EXPECT_EQ(W::redBlackThreads(160), 80);
    EXPECT_EQ(W::redBlackThreads(96), 48);
    // Red-black passes update every second cell, so a row needs half its width, rounded up: 47
    // cells need 24.
    EXPECT_EQ(W::redBlackThreads(47), 24);
}

TEST(WildfireTest, TenSpotsTheFirstAtOnePointTwo)
{
    // Besides ordinary seeds, the list has zero, a negative one and 2147483646, the highest state
    // the generator can hold.
    for (std::int64_t seed : {1ll, 2ll, 42ll, 999'999'999ll, 1'000'000'000ll, 0ll, -5ll, 2'147'483'646ll}) {
        const auto spots = W::spots(seed);
        int atFirst = 0;
        for (int i = 0; i < W::spotCount; ++i) {
            const W::Spot& s = spots[i];
            // Ten slots of 0.06 cover 0.2 to 0.8, with the first centred on 0.23. A spot strays at
            // most a quarter slot from its centre, so neighbours stay at least 0.03 apart.
            const double slot = 0.2 + (i + 0.5) * 0.06;
            EXPECT_NEAR(s.x, slot, 0.015 + 1e-12) << seed;
            EXPECT_GE(s.z, 0.01);
            EXPECT_LE(s.z, 0.04);
            EXPECT_GE(s.catches, 1.2);
            EXPECT_LE(s.catches, 4.0);
            // The exact comparison is meant: one spot has to sit on 1.2 itself, not near it, so
            // that the fire starts on time for every seed.
            atFirst += s.catches == 1.2;
        }
        EXPECT_GE(atFirst, 1) << seed;
        EXPECT_EQ(W::spots(seed), spots) << "deterministic";
    }
    EXPECT_NE(W::spots(1), W::spots(2));
}

TEST(WildfireTest, FirstSpotOfSeedOneByHand)
{
    // Park–Miller from state 1: 16807, then 282475249, then 1622650073.
    const auto spots = W::spots(1);
    // A spot takes three draws in the order x, z, catching time, and swapping them would change
    // every layout.
    const double r1 = 16807.0 / 2147483647, r2 = 282475249.0 / 2147483647, r3 = 1622650073.0 / 2147483647;
    EXPECT_DOUBLE_EQ(spots[0].x, 0.2 + 0.5 * 0.06 + (r1 * 0.5 - 0.25) * 0.06);
    EXPECT_DOUBLE_EQ(spots[0].z, 0.01 + r2 * 0.03);
    const double catches = 1.2 + r3 * 2.8;
    // The draw gives about 3.32 seconds, unless this is the spot that was moved to 1.2.
    EXPECT_TRUE(spots[0].catches == catches || spots[0].catches == 1.2);
}

TEST(WildfireTest, SpotTableRows)
{
    const auto spots = W::spots(7);
    const auto table = W::spotTable(spots);
    // Three rows of constants come first and then the ten spots, so spot i is in row i + 3.
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[0], (std::array<float, 4> {0.006f, 0.015f, 0.008f, 1.2f}));
    EXPECT_EQ(table[1], (std::array<float, 4> {0.4f, -0.04f, 0.8f, 10.0f}));
    EXPECT_EQ(table[2], (std::array<float, 4> {0.5f, 0.03f, 1.2f, 1.0f}));
    EXPECT_EQ(table[3][0], float(spots[0].x));
    EXPECT_EQ(table[12][2], float(spots[9].catches));
}

TEST(WildfireTest, Envelope)
{
    struct Case {
        double t;
        bool still;
        std::optional<double> leaving;
        W::Envelope expected;
    };
    // The live picture is fully faded in by 1.19 seconds, while the still one is halfway at 1.25.
    // Leaving takes 3.5 seconds, with half the fade left at 1.75. It drops the live burn to 0 at
    // once, but the still picture keeps its burn at 1.
    const Case cases[] = {
        {0, false, {}, {0, 0, 1}},
        {0.5, false, {}, {0.5, 0, 1}},
        {1.19, false, {}, {1, 0, 1}},
        {1.2, false, {}, {1, 0.12, 1}},
        {14, false, {}, {1, 1, 1}},
        {60, false, {}, {1, 1, 1}},
        {-1, true, {}, {0, 1, 0}},
        {1.25, true, {}, {0.5, 1, 0}},
        {10, true, {}, {1, 1, 0}},
        {20, false, 0.0, {1, 0, 0}},
        {20, false, 1.75, {0.5, 0, 0}},
        {20, false, 3.5, {0, 0, 0}},
        {20, false, 90.0, {0, 0, 0}},
        {10, true, 3.5, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const W::Envelope e = W::envelope(c.t, c.still, c.leaving);
        EXPECT_NEAR(e.fade, c.expected.fade, 1e-12) << c.t;
        EXPECT_NEAR(e.burn, c.expected.burn, 1e-12) << c.t;
        EXPECT_EQ(e.live, c.expected.live) << c.t;
    }
    // Guards the other side of the 3.5 second end: the picture must not vanish early.
    EXPECT_GT(W::envelope(20, false, 3.49).fade, 0);
}

TEST(WildfireTest, StepPlans)
{
    struct Case {
        bool still;
        std::uint64_t steps;
        int stillFrames, drawn;
        double simTime, t;
        int expectedSteps;
        bool light;
        double keptSimTime;
    };
    // `keptSimTime` is the clock before the planned steps run. At t = 1.2 the plan is capped at 3
    // steps and the clock moves to 1.2 - 3 * s, so those steps end exactly at 1.2 and the rest of
    // the backlog is gone.
    const double s = W::stepSeconds;
    const Case cases[] = {
        {false, 0, 0, 0, 0, 0, 0, true, 0}, // first frame at t = 0: clears and lighting only
        {false, 0, 0, 0, 0, 5, 1, true, 5 - s}, // first frame: one step behind
        {false, 0, 0, 0, 0, 0.01, 0, true, 0},
        {false, 10, 0, 5, 1.0, 1.06, 3, true, 1.0}, // 3 steps, 0.01 s kept
        {false, 10, 0, 5, 1.0, 1.2, 3, true, 1.2 - 3 * s}, // backlog dropped
        {false, 10, 0, 5, 1.0, 1.0 + s, 1, true, 1.0},
        {true, 0, 0, 0, 0, 3, 10, false, 0},
        {true, 1070, 0, 107, 0, 3, 10, true, 0}, // the 108th frame lights first
        {true, 1075, 0, 107, 0, 3, 5, true, 0},
        {true, 1080, 15, 122, 0, 3, 0, true, 0},
        {true, 1080, 16, 123, 0, 3, 0, false, 0},
    };
    // The still picture burns 10 steps a frame up to 1080 in all, so at 1075 just 5 remain.
    // Lighting starts in the frame that reaches 1080, goes on at 15 still frames and has stopped
    // at 16.
    for (const Case& c : cases) {
        const W::StepPlan plan = W::plan(c.still, c.steps, c.stillFrames, c.drawn, c.simTime, c.t);
        EXPECT_EQ(plan.steps, c.expectedSteps) << c.t << " " << c.steps;
        EXPECT_EQ(plan.light, c.light) << c.t << " " << c.steps;
        EXPECT_NEAR(plan.simTime, c.keptSimTime, 1e-12) << c.t;
    }
    // 0.25 is 1 / (3 + 1), the share of a fourth frame in an even average. A live first frame has
    // no history to blend with, so it counts in full.
    EXPECT_EQ(W::historyWeight(true, 3, 0), 0.25);
    EXPECT_EQ(W::historyWeight(false, 0, 0), 1);
    EXPECT_EQ(W::historyWeight(false, 0, 1), 0.4);
}

TEST(WildfireTest, BlackbodyRamps)
{
    EXPECT_TRUE(W::blackbody(0).empty());
    EXPECT_TRUE(W::blackbody(-3).empty());
    const auto one = W::blackbody(1);
    const auto two = W::blackbody(2);
    const auto full = W::blackbody(256);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    ASSERT_EQ(full.size(), 256u);
    // A ramp of one entry holds the cold end, a case where spacing by count - 1 would divide by
    // zero.
    EXPECT_EQ(one[0], two[0]) << "1000 K";
    EXPECT_EQ(two[1], full[255]) << "1800 K";
    // The one-entry ramp is left out because its only colour is the cold end, which isn't scaled
    // up to 1.
    for (const auto& ramp : {two, full}) {
        const auto& last = ramp.back();
        EXPECT_DOUBLE_EQ(std::max({last[0], last[1], last[2]}), 1.0);
    }
    // Warm: red leads, blue trails; brighter as it gets hotter.
    for (const auto& c : full) {
        EXPECT_GE(c[0], c[1]);
        EXPECT_GE(c[1], c[2]);
        EXPECT_GE(c[2], 0);
    }
    for (std::size_t i = 1; i < full.size(); ++i)
        EXPECT_GT(full[i][0] + full[i][1], full[i - 1][0] + full[i - 1][1]);
    // The cold end stays dim, so the scaling is shared by the whole ramp and not done for each
    // colour.
    EXPECT_LT(full[0][0], 0.6);
}

} // namespace
} // namespace quillet
