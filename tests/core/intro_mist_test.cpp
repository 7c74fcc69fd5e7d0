/*
 * Checks the numbers behind a moving snow backdrop. Flakes, grain and flake shapes are tables that
 * have to come out the same on each run, so they are compared with known values. The other
 * functions turn time and position into easing, visibility and place, and are checked at points
 * that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <numeric>

#include "core/intro_mist.h"

namespace quillet {
namespace {

using namespace IntroMist;

TEST(IntroMist, FlakeGeneratorGivesItsKnownFlakes)
{
    const auto& all = flakes();
    // The loop below indexes this table, so a wrong size has to stop the test here.
    ASSERT_EQ(all.size(), 94u);
    // The first two flakes, as the generator has always given them.
    const Flake known[] = {
        {0.3031, 15.529, 0.2725, 61.647, 0.2741, 7.3585, 0.6827, 2},
        {0.9127, 6.404, 0.1265, 93.587, 0.5155, 9.6019, 0.2913, 0},
    };
    for (std::size_t i = 0; i < std::size(known); ++i) {
        SCOPED_TRACE(i);
        const Flake& got = all[i];
        // Each tolerance is half a unit of the last decimal written in the known table, for
        // example 5e-4 for the three decimals of a size.
        const Flake& want = known[i];
        EXPECT_NEAR(got.across, want.across, 5e-5);
        EXPECT_NEAR(got.size, want.size, 5e-4);
        EXPECT_NEAR(got.alpha, want.alpha, 5e-5);
        EXPECT_NEAR(got.fallSeconds, want.fallSeconds, 5e-4);
        EXPECT_NEAR(got.fallPhase, want.fallPhase, 5e-5);
        EXPECT_NEAR(got.swaySeconds, want.swaySeconds, 5e-5);
        EXPECT_NEAR(got.swayPhase, want.swayPhase, 5e-5);
        EXPECT_EQ(got.kind, want.kind);
    }
    int kinds[3] = {};
    for (const Flake& f : all)
        ++kinds[f.kind];
    // The kind is used as an index from 0 to 2, and the counts cover the whole table: 36 + 32 + 26
    // = 94.
    EXPECT_EQ(kinds[0], 36);
    EXPECT_EQ(kinds[1], 32);
    EXPECT_EQ(kinds[2], 26);
}

TEST(IntroMist, GrainGivesItsKnownBytes)
{
    const auto& bytes = grain();
    ASSERT_EQ(bytes.size(), 65536u);
    EXPECT_EQ(bytes[0], 129);
    EXPECT_EQ(bytes[1], 99);
    EXPECT_EQ(bytes[2], 70);
    // The first bytes pin only the start of the table; the mean reacts to a change further in.
    const double mean = std::accumulate(bytes.begin(), bytes.end(), 0.0) / double(bytes.size());
    EXPECT_NEAR(mean, 127.64, 0.005);
}

TEST(IntroMist, ShapesHaveSixArmsWithTheirBranches)
{
    // Divided over six arms, 18 strokes are 3 for each arm and 30 are 5.
    EXPECT_EQ(shapes()[0].size(), 18u);
    EXPECT_EQ(shapes()[1].size(), 30u);
    EXPECT_EQ(shapes()[2].size(), 18u);
    // The first arm points straight up in y-down coordinates.
    EXPECT_NEAR(shapes()[0][0].to.x, 12, 1e-9);
    EXPECT_NEAR(shapes()[0][0].to.y, 2, 1e-9);
}

TEST(IntroMist, EaseAndPingPong)
{
    // A smoothstep would give 0.15625 here, so this point tells the two curves apart, while 0.5
    // would not.
    EXPECT_NEAR(ease(0.25), 0.12916, 5e-5);
    EXPECT_NEAR(ease(0.5), 0.5, 1e-6);
    EXPECT_EQ(ease(-1), ease(0));
    EXPECT_NEAR(ease(2), 1, 1e-6);
    EXPECT_DOUBLE_EQ(pingPong(0.25), 0.25);
    // One cycle is 2 long and its second half runs back: 2 - 1.25 = 0.75.
    EXPECT_DOUBLE_EQ(pingPong(1.25), 0.75);
    EXPECT_DOUBLE_EQ(pingPong(2.25), 0.25);
}

TEST(IntroMist, FlakeLevelHidesTheMiddleAndDenseKeepsOnlyTheEdges)
{
    const double w = 600, h = 384;
    // Centre: hidden; on the 55 % line: level 0; on the rim: full.
    EXPECT_EQ(flakeLevel(300, 200, w, h, 0, 1), 0);
    EXPECT_NEAR(flakeLevel(300 + 0.55 * 320, 200, w, h, 0, 1), 0, 1e-9);
    // The last argument scales the level, so the full level at the rim comes out as 0.5.
    EXPECT_NEAR(flakeLevel(300 + 320, 200, w, h, 0, 0.5), 0.5, 1e-9);
    // Dense: the rim is 20 px from the right edge, too far in; 5 px from an edge is full.
    EXPECT_EQ(flakeLevel(580, 200, w, h, 1, 1), 0);
    EXPECT_EQ(flakeLevel(5, 200, w, h, 1, 1), 1);
}

TEST(IntroMist, FlakesFallTheirDistanceWhateverTheHeight)
{
    const Flake& f = flakes()[0];
    for (double h : {384.0, 560.0}) {
        const FlakePlace a = flakePlace(f, 0, true, 600, h);
        const FlakePlace b = flakePlace(f, 1, true, 600, h);
        // A flake that leaves the bottom comes back at the top, which makes the difference
        // negative. Adding one whole trip, h + 24, restores the distance fallen.
        double fell = b.y - a.y;
        if (fell < 0)
            fell += h + 24;
        // The speed is tied to 408 = 384 + 24 and not to h: this flake falls 408 / 61.647, about
        // 6.62, in one second at both heights.
        EXPECT_NEAR(fell, 408 / f.fallSeconds, 1e-6) << h;
    }
    // With motion off the time of 50 has no effect, and the phase alone sets the height.
    const FlakePlace still = flakePlace(f, 50, false, 600, 384);
    EXPECT_NEAR(still.y, 408 * f.fallPhase - 12 + f.size / 2, 1e-9);
}

TEST(IntroMist, LooksHaveTheirGlows)
{
    EXPECT_EQ(look(true).ground, Brand::Swatch {0x131122});
    EXPECT_EQ(look(false).ground, Brand::Swatch {0xF3F2FD});
    // Glows and blobs have to stay equal in number when either list changes.
    EXPECT_EQ(look(true).glows.size(), blobs().size());
    EXPECT_EQ(look(false).snowBoost, 0.1);
}

} // namespace
} // namespace quillet
