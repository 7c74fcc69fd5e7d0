#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <limits>

#include "core/snowfall_preview_field.h"

namespace quillet {
namespace {

using F = SnowfallPreviewField;

TEST(SnowfallPreviewField, RowsPerLayer)
{
    struct Case {
        int layer;
        double aspect;
        int rows;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 1.6, 2}, {1, 1.6, 4}, {2, 1.6, 6},
        // Never fewer than two rows, however wide.
        {2, 40, 2},
        {0, 0.5, 8},
        // A broken aspect (zero or non-finite height) still gives the floor.
        {1, 0, 2}, {1, nan, 2}, {1, std::numeric_limits<double>::infinity(), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F::rows(F::layers[std::size_t(c.layer)], c.aspect), c.rows) << c.layer << " " << c.aspect;
}

TEST(SnowfallPreviewField, TheGeneratorIsThe64BitLcg)
{
    // state = 3 × 6364136223846793005 + 1442695040888963407 mod 2^64, then its top 31 bits.
    F::Generator g(3);
    EXPECT_DOUBLE_EQ(g.next(), 0.1132102026604116);
    EXPECT_DOUBLE_EQ(g.next(), 0.32482480769976974);
}

TEST(SnowfallPreviewField, SpeedAndDriftOfTheLayers)
{
    // v = 0.72 × 6 × aspect / (2.5 × d × 2/√3), d = 12.8^p.
    EXPECT_NEAR(F::fallSpeed(F::layers[0], 1.6), 2.394387036383216, 1e-6);
    EXPECT_NEAR(F::fallSpeed(F::layers[2], 1.6), 2.394387036383216 / 12.8, 1e-6);
    EXPECT_DOUBLE_EQ(F::fallSpeed(F::layers[0], 0), 0.000001);
    EXPECT_DOUBLE_EQ(F::drift(F::layers[0], 0), 0);
    // At 10 s: 0.9 × (1.44 + 0.064 (1 − cos 3.7)/0.37 + 0.04 (cos 2 − cos 13)/1.1) / 2.5.
    EXPECT_NEAR(F::drift(F::layers[0], 10), 0.9 * (1.44 + 0.064 * (1 - std::cos(3.7)) / 0.37
                                                      + 0.04 * (std::cos(2.0) - std::cos(13.0)) / 1.1)
                    / 2.5,
        1e-12);
    EXPECT_NEAR(F::drift(F::layers[1], 10), F::drift(F::layers[0], 10) / std::sqrt(12.8), 1e-12);
}

TEST(SnowfallPreviewField, TheBankGrowsSlowlyTowardsItsFullDepth)
{
    // The fixed frame at 40 s: c = 1.2, a third of the full depth (not "nearly full").
    EXPECT_NEAR(F::bankDepth(false, 40), 0.3374, 5e-5);
    EXPECT_DOUBLE_EQ(F::bankDepth(true, 40), 0.45);
    EXPECT_DOUBLE_EQ(F::bankDepth(true, 0), 0.45);
    EXPECT_NEAR(F::bankDepth(false, 0), 1 - std::exp(-2.0 / 3) * (5.0 / 3), 1e-12);
    EXPECT_DOUBLE_EQ(F::bankDepth(false, -80), 0);
    EXPECT_LT(F::bankDepth(false, 1e6), 1.0 + 1e-12);
    EXPECT_GT(F::bankDepth(false, 1000), 0.999);
    EXPECT_DOUBLE_EQ(F::bankDepth(false, std::numeric_limits<double>::quiet_NaN()), 0);

    const auto bank = F::bank(160, 100, 0.45);
    ASSERT_EQ(bank.size(), 41u);
    EXPECT_DOUBLE_EQ(bank.front().x, 0);
    EXPECT_DOUBLE_EQ(bank.back().x, 160);
    // Deepest at both sides (0.15 of 2.2 g h), shallowest in the middle (0.06).
    EXPECT_NEAR(bank.front().y, 100 - 2.2 * 0.45 * 100 * 0.15, 1e-9);
    EXPECT_NEAR(bank.back().y, bank.front().y, 1e-9);
    EXPECT_NEAR(bank[20].y, 100 - 2.2 * 0.45 * 100 * 0.06, 1e-9);
    EXPECT_NEAR(bank[10].y, 100 - 2.2 * 0.45 * 100 * (0.06 + 0.09 * std::pow(0.5, 2.5)), 1e-9);
}

TEST(SnowfallPreviewField, MovingSnowStartsEmptyAndThickensTo45Percent)
{
    EXPECT_TRUE(F::flakes(160, 100, 0, false).empty());
    EXPECT_EQ(F::showShare(0.5, 0.5, 2), 0.1);
    EXPECT_NEAR(F::showShare(1 + 6, 1, 1), 0.45, 1e-12);
    EXPECT_NEAR(F::showShare(2, 0.5, 0.5), 0.1 + 0.35 * 0.5, 1e-12);

    // 102 flakes at 160 x 100; at 40 s every lap is past its six seconds.
    std::size_t total = 0;
    for (const auto& layer : F::layers)
        total += std::size_t(F::rows(layer, 1.6) * layer.perRow);
    ASSERT_EQ(total, 102u);
    const auto fixed = F::flakes(160, 100, 40, false);
    EXPECT_EQ(fixed.size(), 51u);
    EXPECT_NEAR(double(fixed.size()) / total, 0.45, 0.06);
    EXPECT_LT(F::flakes(160, 100, 1, false).size(), F::flakes(160, 100, 10, false).size());
    for (const auto& f : fixed) {
        EXPECT_GE(f.y, 0);
        EXPECT_LT(f.y, 100);
        EXPECT_GE(f.x, -1);
        EXPECT_LE(f.x, 161);
    }
}

TEST(SnowfallPreviewField, TheStillSnowShowsAboutThreeInTenAtTheirBaseHeights)
{
    const auto still = F::flakes(160, 100, 40, true);
    EXPECT_EQ(still.size(), 32u);
    // Drawn twice, the same.
    EXPECT_EQ(still, F::flakes(160, 100, 40, true));
    ASSERT_FALSE(still.empty());
    EXPECT_NEAR(still[0].x, 37.4950192482, 1e-6);
    EXPECT_NEAR(still[0].y, 17.9614404682, 1e-6);
    EXPECT_EQ(still[0].layer, 0);
    EXPECT_DOUBLE_EQ(still[0].radius, 2.6);
    EXPECT_DOUBLE_EQ(still[0].opacity, 0.5);
}

// Neighbouring flakes' keys differ by a few units; drawn from them unmixed,
// the still snow kept only the nearest layer, high up, on straight lines.
TEST(SnowfallPreviewField, TheStillSnowSpreadsOverEveryLayerAndTheWholeHeight)
{
    const auto still = F::flakes(160, 100, 40, true);
    std::set<int> layers;
    int upper = 0, lower = 0;
    for (const auto& f : still) {
        layers.insert(f.layer);
        (f.y < 50 ? upper : lower) += 1;
    }
    EXPECT_EQ(layers.size(), F::layers.size());
    EXPECT_GT(lower, int(still.size()) / 4);
    EXPECT_GT(upper, int(still.size()) / 4);
}

TEST(SnowfallPreviewField, BrokenSizesGiveNoFlakes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(F::flakes(0, 100, 40, true).empty());
    EXPECT_TRUE(F::flakes(100, 0, 40, false).empty());
    EXPECT_TRUE(F::flakes(nan, 100, 40, false).empty());
    EXPECT_TRUE(F::flakes(100, 100, nan, false).empty());
    // A sliver stays bounded.
    EXPECT_LE(F::flakes(1, 1e9, 40, false).size(), 3u * 10000u * 11u);
}

} // namespace
} // namespace quillet
