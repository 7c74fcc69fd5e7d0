/*
 * Checks the rain preview against the full-size generator it is cut from: kept drops against a
 * fresh makeDrops run, specks against the mistSpecks tile, trails against the keyframes stored
 * with a kept drop. The scene's accessors are static and take no setup, so the tests can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/rain_preview_scene.h"

namespace quillet {
namespace {

using S = RainPreviewScene;

TEST(RainPreviewScene, KeepsTheDropsWithin52PointsOfTheCorner)
{
    const auto all = RainOnGlass::makeDrops(7, 1512, 982);
    int kept = 0;
    for (const auto& d : all)
        kept += d.frame.maxX() > -52 && d.frame.minX < 535.84;
    // The rule must leave something out; otherwise the counts below could agree with no filtering
    // at all.
    ASSERT_LT(kept, int(all.size()));
    EXPECT_EQ(int(S::drops().size()), kept);
    EXPECT_EQ(S::drops().size(), 29u);
    for (const auto& k : S::drops()) {
        EXPECT_TRUE(S::keeps(k.drop));
        EXPECT_EQ(k.cycle, RainOnGlass::keyframes(k.drop, 982));
    }
    // The rule's two edges.
    RainOnGlass::Drop d;
    // The right edge is 483.84 + 52 = 535.84 and is itself outside, so a drop must start before
    // it.
    d.frame = {535.84, 10, 10, 12};
    EXPECT_FALSE(S::keeps(d));
    d.frame.minX = 535.8;
    EXPECT_TRUE(S::keeps(d));
    // Here the right side decides: -62 + 10 is exactly -52 and is out, while -61.9 + 10 = -51.9 is
    // in.
    d.frame = {-62, 10, 10, 12};
    EXPECT_FALSE(S::keeps(d));
    d.frame.minX = -61.9;
    EXPECT_TRUE(S::keeps(d));
}

TEST(RainPreviewScene, SpecksOverFourTilesAndTheSmallOnesLeftOut)
{
    const auto& specks = S::specks();
    ASSERT_EQ(specks.size(), 4u * 197u);
    const auto tile = RainOnGlass::mistSpecks();
    // Tile (1, 1) is the last: the tile's specks moved by 256 both ways.
    EXPECT_DOUBLE_EQ(specks[3 * 197].centre.x, tile[0].centre.x + 256);
    EXPECT_DOUBLE_EQ(specks[3 * 197].centre.y, tile[0].centre.y + 256);

    // At 40 points wide every speck would be under half a point.
    EXPECT_TRUE(S::drawnSpecks(40 / 483.84).empty());
    // At this scale a speck must be at least 0.5 * 483.84 / 160 = 1.512 points wide to be drawn.
    const auto at160 = S::drawnSpecks(160 / 483.84);
    EXPECT_EQ(at160.size(), 208u);
    for (const auto& b : at160)
        EXPECT_GE(160 / 483.84 * b.width, 0.5);
    EXPECT_EQ(S::drawnSpecks(2).size(), specks.size());
    EXPECT_TRUE(S::drawnSpecks(std::nan("")).empty());
    EXPECT_TRUE(S::drawnSpecks(0).empty());
}

TEST(RainPreviewScene, TrailsOnlyWhileMovingAndOnceTheSlideBegan)
{
    const S::KeptDrop* sliding = nullptr;
    for (const auto& k : S::drops())
        if (k.cycle.trail.moves()) {
            sliding = &k;
            break;
        }
    ASSERT_NE(sliding, nullptr);
    const double begin = sliding->drop.firstFall + sliding->cycle.slideStart;
    EXPECT_FALSE(S::trail(*sliding, begin - 0.01, true));
    ASSERT_TRUE(S::trail(*sliding, begin + 1, true));
    EXPECT_FALSE(S::trail(*sliding, begin + 1, false));
    EXPECT_GT(S::trail(*sliding, begin + 1, true)->head, 0);
}

TEST(RainPreviewScene, ATrailLineIsSampledEveryTwoPointsOrAFortieth)
{
    const S::KeptDrop& k = S::drops().front();
    const double cx = k.drop.frame.midX();
    const double cy = k.drop.frame.minY + k.drop.frame.height / 2;
    struct Case {
        double top, bottom;
        std::size_t points;
    };
    // The step is the longer of 2 points and a fortieth of the length: 400 / 40 = 10 makes 40
    // steps and 41 points.
    const Case cases[] = {
        {0, 10, 6}, // every 2 points, then the head
        {0, 400, 41}, // every 10 points
        {50, 50, 1},
    };
    for (const Case& c : cases) {
        const auto line = S::trailLine(k, c.top, c.bottom);
        ASSERT_EQ(line.size(), c.points) << c.bottom;
        EXPECT_NEAR(line.front().y, cy + c.top, 1e-9);
        EXPECT_NEAR(line.back().y, cy + c.bottom, 1e-9);
        // The sideways offset belongs to the distance fallen and is added to the drop's centre.
        const auto offset = RainOnGlass::wanderOffset(k.cycle.trail, c.bottom);
        EXPECT_NEAR(line.back().x, cx + offset.x, 1e-9);
    }
    EXPECT_TRUE(S::trailLine(k, std::nan(""), 4).empty());
}

} // namespace
} // namespace quillet
