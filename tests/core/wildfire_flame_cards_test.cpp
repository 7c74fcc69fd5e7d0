/*
 * Lays out one fixed wildfire scene and checks the flame cards it yields at chosen times. `Scene`
 * holds the copies, spots and box, which don't change with time, and `at` adds the time, fade and
 * still flag of a frame. Two calls on one scene therefore differ just in the frame, which is what
 * the comparisons rely on.
 */
#include "core/wildfire_flame_cards.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using C = WildfireFlameCards;

struct Scene {
    std::vector<WildfireFlameLayout::Copy> copies = WildfireFlameLayout::layout(4, 16.0 / 9.0);
    std::array<Wildfire::Spot, Wildfire::spotCount> spots = Wildfire::spots(7);
    Wildfire::Box box = Wildfire::box(72, {1920, 1080});
    std::vector<C::Card> at(double t, double fade = 1, bool still = false) const
    {
        C::Frame f;
        f.t = t;
        f.fade = fade;
        f.still = still;
        return C::cards(copies, spots, box, f);
    }
};

TEST(WildfireFlameCardsTest, NoneBeforeTheFireCatchesOrWhileFadedOut)
{
    const Scene s;
    EXPECT_TRUE(s.at(0).empty());
    // Spots catch at 1.2 seconds at the earliest, so 1.19 is just before the first flame.
    EXPECT_TRUE(s.at(1.19).empty());
    EXPECT_TRUE(s.at(10, 0).empty());
    EXPECT_FALSE(s.at(10).empty());
}

TEST(WildfireFlameCardsTest, TheFireReachesMoreCopiesAsItSpreads)
{
    const Scene s;
    const std::size_t early = s.at(2).size(), later = s.at(8).size(), full = s.at(20).size();
    EXPECT_LT(early, later);
    EXPECT_LE(later, full);
    EXPECT_LT(full, s.copies.size()) << "copies far from every spot get no card";
}

TEST(WildfireFlameCardsTest, ASpotThatJustCaughtIsDimmedByItsGrowIn)
{
    Scene s;
    // One spot only, right under a copy placed by hand.
    for (auto& spot : s.spots)
        spot = {0.5, 0.02, 100};
    // The other spots catch at 100 seconds, long after both sampled times, so this one acts alone:
    // it has burned for 0.3 seconds at 1.5 and for 1.8 at 3.
    s.spots[0] = {0.5, 0.02, 1.2};
    s.copies = {{0.5, 0.02, 1.0, 0, 0.0, false, 1.0, 1.0, 0.0, false}};
    const auto justCaught = s.at(1.5);
    const auto settled = s.at(3);
    ASSERT_EQ(justCaught.size(), 1u);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_LT(justCaught[0].tint[1], settled[0].tint[1]);
    EXPECT_FLOAT_EQ(settled[0].tint[1], 1.0f);
    // Thirty pictures a second, cut to a whole number: 30 * 1.5 = 45. The copy has loop 0, phase 0
    // and speed 1, so nothing shifts that count.
    EXPECT_EQ(justCaught[0].picture[0], float(int(30 * 1.5)));
}

TEST(WildfireFlameCardsTest, TheStillPictureIsPosedAtNineteenSeconds)
{
    const Scene s;
    const auto a = s.at(3, 0.5, true);
    const auto b = s.at(50, 0.8, true);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The two calls also differ in fade, so just the place and the picture are compared, not
        // the tint.
        EXPECT_EQ(a[i].rect, b[i].rect) << "never moves";
        EXPECT_EQ(a[i].picture, b[i].picture);
    }
}

TEST(WildfireFlameCardsTest, CardsStandOnTheGroundWithinTheScreen)
{
    const Scene s;
    for (const C::Card& c : s.at(20)) {
        const double bottom = c.rect[1] + c.rect[3];
        EXPECT_GT(bottom, 982 * 0.5) << "low on the screen";
        EXPECT_LE(bottom, 982 + 6 + 1e-3);
        EXPECT_GE(c.rect[2], 26 - 1e-3) << "never thinner than the least width";
        EXPECT_LT(c.picture[0], 4 * 66);
        EXPECT_GE(c.picture[2], 0);
        EXPECT_LT(c.picture[2], 1);
    }
}

} // namespace
} // namespace quillet
