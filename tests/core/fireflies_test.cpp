/*
 * Checks the fireflies model, which holds no running state: flies() makes a fixed list from a
 * seed, and glows() computes the picture for any moment from that list, the time and the view
 * size. records() and uniforms() then pack the glows into rows of four floats, with lengths scaled
 * to pixels. Because the same seed gives the same flies, exact places and times can be tested
 * without playing the effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/fireflies.h"

namespace quillet {
namespace {

using Depth = Fireflies::Depth;
using Edge = Fireflies::Edge;

TEST(FirefliesModel, ThirteenFliesArriveFromFourteenToSeventyFiveSeconds)
{
    const auto flies = Fireflies::flies(7);
    ASSERT_EQ(flies.size(), 13u);
    // Arrivals are spaced 61 / 12 = 5.083 s apart from 14 to 75, each shifted by at most 1.2 s.
    // Fly 1 is due at 19.083 and comes at 20.093, about 1.01 late. The first and the last are not
    // shifted.
    const double arrivals[] = {14.0, 20.093168, 23.660836, 28.555322, 34.883823, 39.495181, 44.09035, 50.188261,
        55.278846, 59.852841, 65.276168, 70.242862, 75.0};
    const Depth depths[] = {Depth::near, Depth::far, Depth::far, Depth::middle, Depth::near, Depth::far,
        Depth::middle, Depth::near, Depth::far, Depth::middle, Depth::near, Depth::middle, Depth::far};
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(flies[i].arrival, arrivals[i], 1e-6) << i;
        EXPECT_EQ(flies[i].depth, depths[i]) << i;
        EXPECT_EQ(flies[i].edge, Edge(i % 3)) << i;
    }
    EXPECT_NEAR(flies[0].along, 0.3194033415845611, 1e-12);
    EXPECT_NEAR(flies[1].along, 0.7360196689544337, 1e-12);

    for (std::int64_t seed : {1, 99, 123456789, 1000000000}) {
        const auto other = Fireflies::flies(seed);
        EXPECT_EQ(other.front().arrival, 14);
        EXPECT_EQ(other.back().arrival, 75);
        // Skips both ends, which are checked exactly above.
        for (std::size_t i = 1; i + 1 < other.size(); ++i)
            EXPECT_LE(std::abs(other[i].arrival - (14 + double(i) * 61 / 12)), 1.2) << seed;
        for (const auto& f : other) {
            EXPECT_GE(f.along, 0.15);
            EXPECT_LE(f.along, 0.85);
            EXPECT_GE(f.buzz, 3);
            EXPECT_LE(f.buzz, 7);
            EXPECT_GE(f.pulsePeriod, 2.6);
            EXPECT_LE(f.pulsePeriod, 4.4);
        }
    }
    EXPECT_EQ(Fireflies::flies(0), Fireflies::flies(2147483646)) << "both start the generator at 2147483646";
    EXPECT_NE(Fireflies::flies(1), Fireflies::flies(2));
}

TEST(FirefliesModel, GlowsFadeInAfterEachArrivalAndGlideInFromTheEdge)
{
    const auto flies = Fireflies::flies(7);
    const double w = 1512, h = 982;
    EXPECT_TRUE(Fireflies::glows(flies, false, 13.9, w, h, 1).empty()) << "nobody before 14 s";
    // The fade starts from zero, and a glow that dark is dropped instead of being returned with no
    // brightness.
    EXPECT_TRUE(Fireflies::glows(flies, false, 14, w, h, 1).empty()) << "dark at its very arrival";

    // 17 s: the first fly, fully faded in, a third of its glide done.
    const auto at17 = Fireflies::glows(flies, false, 17, w, h, 1);
    ASSERT_EQ(at17.size(), 1u);
    const auto& f = flies[0];
    // The pulse runs on the effect's clock, not on the time since arrival, so the phase uses 17
    // and not 3.
    const double wave = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (17 / f.pulsePeriod + f.pulsePhase));
    EXPECT_NEAR(at17[0].brightness, (0.3 + 0.7 * std::pow(wave, 1.8)) * 0.7, 1e-12);
    EXPECT_EQ(at17[0].radius, 18);
    EXPECT_EQ(at17[0].softness, 1);
    // The glide lasts 9 s and is eased at both ends: a third of the time gives (1/9) * (3 - 2/3) =
    // 0.259 of the way. It aims at the fly's wandering place at this same moment, so there is no
    // jump when the glide ends. This fly starts 4 percent of the width outside the left edge.
    const double g = (3.0 / 9) * (3.0 / 9) * (3 - 2 * (3.0 / 9));
    const auto target = Fireflies::wander(f, 17, w, h);
    const Fireflies::Pair start {-0.04 * w, f.along * h};
    EXPECT_NEAR(at17[0].position.x, start.x + g * (target.x - start.x), 1e-9);
    EXPECT_NEAR(at17[0].position.y, start.y + g * (target.y - start.y), 1e-9);

    // Past its glide a fly is where it wanders.
    const auto at50 = Fireflies::glows(flies, false, 50, w, h, 1);
    // Fly 6 came at 44.09 s and fly 7 comes at 50.19 s. Glows keep the order of the flies, so
    // index 1 is still fly 1, whose glide ended at about 29 s.
    EXPECT_EQ(at50.size(), 7u) << "flies 0 to 6 have arrived";
    const auto wandering = Fireflies::wander(flies[1], 50, w, h);
    EXPECT_NEAR(at50[1].position.x, wandering.x, 1e-9);
    EXPECT_NEAR(at50[1].position.y, wandering.y, 1e-9);
    EXPECT_EQ(Fireflies::glows(flies, false, 200, w, h, 1).size(), 13u);

    // The exit fades every glow; one at or below 0.002 is dropped.
    for (const auto& glow : Fireflies::glows(flies, false, 200, w, h, 0.5))
        EXPECT_LE(glow.brightness, 0.5);
    EXPECT_TRUE(Fireflies::glows(flies, false, 200, w, h, 0.002).empty());
}

TEST(FirefliesModel, TheStillVariantShowsEightFliesAtTheirFiftySecondPlaces)
{
    const auto flies = Fireflies::flies(11);
    // The still variant ignores arrivals and takes the first eight flies at once. It also skips
    // the rule that drops dark glows, so the count stays at eight during the fade.
    const auto at0 = Fireflies::glows(flies, true, 0, 800, 600, 1);
    ASSERT_EQ(at0.size(), 8u) << "none of the eight is dropped, not even when dark";
    for (const auto& glow : at0)
        EXPECT_EQ(glow.brightness, 0);
    const auto at5 = Fireflies::glows(flies, true, 5, 800, 600, 1);
    ASSERT_EQ(at5.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto place = Fireflies::wander(flies[i], 50, 800, 600);
        EXPECT_EQ(at5[i].position, place);
        EXPECT_NEAR(at5[i].brightness, 0.8 * Fireflies::brightnessFactor(flies[i].depth), 1e-12);
    }
    // Half of the 3 s fade gives half of the full 0.8.
    EXPECT_NEAR(Fireflies::glows(flies, true, 1.5, 800, 600, 1)[0].brightness,
        0.4 * Fireflies::brightnessFactor(flies[0].depth), 1e-12);
}

TEST(FirefliesModel, RecordsInPixelsAtMostSixteenAndOneZeroRecordForNone)
{
    // An empty list still yields one record, all zeros, while the count in the uniforms is 0, so
    // that record is not counted as a glow.
    const auto none = Fireflies::records({}, 0.5);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].place, (std::array<float, 4> {}));
    EXPECT_EQ(none[0].shape, (std::array<float, 4> {}));
    EXPECT_EQ(Fireflies::uniforms(960, 540, 1, 0).rows[1][0], 0);

    std::vector<Fireflies::Glow> many(20, Fireflies::Glow {{100, 40}, 11, 0.5, 0.3});
    const auto kept = Fireflies::records(many, 0.5);
    ASSERT_EQ(kept.size(), 16u);
    // Position and radius are multiplied by the scale, 100 * 0.5 = 50 and 11 * 0.5 = 5.5; the last
    // two values are not lengths and pass through unscaled.
    EXPECT_EQ(kept[3].place, (std::array<float, 4> {50, 20, 5.5, 0.5}));
    EXPECT_EQ(kept[3].shape, (std::array<float, 4> {0.3f, 0, 0, 0}));
    const auto u = Fireflies::uniforms(960, 540, 1, 20);
    EXPECT_EQ(u.rows[0], (std::array<float, 4> {960, 540, 1, 0}));
    // The count is capped at 16 like the records, so it cannot run past the list when 20 glows are
    // given.
    EXPECT_EQ(u.rows[1][0], 16);
    EXPECT_EQ(u.rows[2], (std::array<float, 4> {1.0f, 0.96f, 0.55f, 1}));
    EXPECT_EQ(u.rows[3], (std::array<float, 4> {0.62f, 0.95f, 0.28f, 1}));
}

} // namespace
} // namespace quillet
