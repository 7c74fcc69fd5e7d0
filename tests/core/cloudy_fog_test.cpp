/*
 * Pins the numbers behind a volumetric fog scene: picture sizes, wind, the curves for arriving and
 * leaving, the uniform record and the baked noise volumes. Time runs through these in a chain:
 * drift and stage turn seconds into positions and amounts, and FogUniforms::make packs them with
 * sizes and flags into rows of floats. The record tests start from one shared set of inputs and
 * change single fields. The noise tests bake whole volumes from a seed and check repeatability,
 * seamless tiling and the averaging of mip levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/cloudy_fog.h"
#include "core/cloudy_fog_noise.h"

namespace quillet {
namespace {

// End points of the two sweeps: the front travels from -kFront to kFront and the clearing from
// -kClear to kClear. kFront is the larger by 0.25.
constexpr double kFront = 1.4535540501027944;
constexpr double kClear = 1.2035540501027941;

TEST(CloudyFog, PresetsAndSizes)
{
    EXPECT_EQ(CloudyFogQuality::standard(), (CloudyFogQuality {0.3, 36, 30}));
    EXPECT_EQ(CloudyFogQuality::software(), (CloudyFogQuality {0.2, 24, 30}));
    struct Case {
        int w, h;
        double scale;
        FogSize march;
    };
    // Each side is scaled, rounded and held at 1 or more: 2688 x 0.3 = 806.4 gives 806, and 1 x
    // 0.2 = 0.2 would otherwise vanish.
    for (const Case& c : {Case {1920, 1080, 0.3, {576, 324}}, Case {1920, 1080, 0.2, {384, 216}},
             Case {2688, 1680, 0.3, {806, 504}}, Case {5, 5, 0.3, {2, 2}}, Case {1, 1, 0.2, {1, 1}},
             Case {15, 25, 0.1, {2, 3}}}) // 1.5 and 2.5 round away from zero
        EXPECT_EQ(CloudyFog::marchSize(c.w, c.h, c.scale), c.march) << c.w << "x" << c.h;

    struct Photo {
        int w, h;
        FogSize half;
        int levels;
    };
    // Half sizes round down but stay at least 1, so 3 x 40 gives 1 x 20. The longer side sets the
    // levels: 20, 10, 5, 2, 1 makes five. The count stops at 6, since 960 alone would allow ten.
    for (const Photo& p : {Photo {1920, 1080, {960, 540}, 6}, Photo {3, 3, {1, 1}, 1}, Photo {3, 40, {1, 20}, 5},
             Photo {8, 8, {4, 4}, 3}, Photo {0, 0, {1, 1}, 1}}) {
        EXPECT_EQ(CloudyFog::pyramidSize(p.w, p.h), p.half) << p.w << "x" << p.h;
        EXPECT_EQ(CloudyFog::pyramidLevels(p.w, p.h), p.levels) << p.w << "x" << p.h;
    }
    // The full chain has no such cap: 128 halves seven times to reach 1, which makes eight levels.
    EXPECT_EQ(CloudyFog::mipLevelCount(128, 128, 128), 8);
    EXPECT_EQ(CloudyFog::mipLevelCount(32, 32, 32), 6);
}

TEST(CloudyFog, SceneNames)
{
    EXPECT_EQ(CloudyFog::sceneName(false, false), "Cloudy fog");
    EXPECT_EQ(CloudyFog::sceneName(true, false), "Cloudy fog, over a photo");
    EXPECT_EQ(CloudyFog::sceneName(true, true), "Cloudy fog, over a photo (Reduce Motion)");
}

TEST(CloudyFog, WindAndItsDrift)
{
    EXPECT_DOUBLE_EQ(CloudyFog::wind(0)[0], 1.8);
    // A quarter of the 23 s period is the peak of the gust, 12 percent above the mean of 1.8.
    EXPECT_NEAR(CloudyFog::wind(23.0 / 4)[0], 1.8 * 1.12, 1e-12);
    EXPECT_EQ(CloudyFog::drift(-5)[0], 0);
    // Over one whole period the gusts cancel out, leaving the mean speed times the time.
    EXPECT_NEAR(CloudyFog::drift(23)[0], 1.8 * 23, 1e-9);
    // The drift is the wind's integral.
    for (double t : {3.0, 10.0, 41.5}) {
        // A central difference approximates the derivative of the drift. It ties the two formulas
        // together, so changing the wind without its integral fails here.
        const double h = 1e-4;
        EXPECT_NEAR((CloudyFog::drift(t + h)[0] - CloudyFog::drift(t - h)[0]) / (2 * h), CloudyFog::wind(t)[0], 1e-6);
        EXPECT_EQ(CloudyFog::drift(t)[1], 0);
        EXPECT_EQ(CloudyFog::wind(t)[2], 0);
    }
}

TEST(CloudyFog, ShowCurves)
{
    struct Case {
        double e;
        std::optional<double> s;
        bool still;
        FogStage stage;
    };
    // The columns are seconds since arrival, seconds since leaving if it has begun, and whether
    // motion is reduced. Arrival fades in over 0.25 s while the front crosses in 12 s; a still
    // scene puts the front at its end at once and raises the amount over 3 s. Leaving takes 3 s,
    // with visibility dropping in the last half second. The age stays at its value from the moment
    // of leaving, so in the last row 0.5 from the fade-in times 0.5 from the fade-out gives 0.25.
    const Case cases[] = {
        {0, std::nullopt, false, {1, -kFront, -kClear, 0}},
        {0.125, std::nullopt, false, {1, -kFront + 2 * kFront * 0.125 / 12, -kClear, 0.5}},
        {6, std::nullopt, false, {1, 0, -kClear, 1}},
        {12, std::nullopt, false, {1, kFront, -kClear, 1}},
        {40, std::nullopt, false, {1, kFront, -kClear, 1}},
        {1.5, std::nullopt, true, {0.5, kFront, -kClear, 1}},
        {3, std::nullopt, true, {1, kFront, -kClear, 1}},
        {-2, std::nullopt, false, {1, -kFront, -kClear, 0}},
        // Leaving, moving: at 1.25 s f = 0.5.
        {20, 1.25, false, {0.7, kFront, 0, 1}},
        {20, 2.5, false, {0, kFront, kClear, 1}},
        {20, 2.75, false, {0, kFront, kClear, 0.5}},
        {20, 3, false, {0, kFront, kClear, 0}},
        // Leaving, still: the fog only fades; the clearing stays put.
        {20, 1.25, true, {0.5, kFront, -kClear, 1}},
        {20, 2.75, true, {0, kFront, -kClear, 0.5}},
        // Leaving during the fade-in keeps its share of it.
        {0.125, 2.75, false, {0, -kFront + 2 * kFront * 0.125 / 12, kClear, 0.25}},
    };
    for (const Case& c : cases) {
        const FogStage st = CloudyFog::stage(c.e, c.s, c.still);
        EXPECT_NEAR(st.amount, c.stage.amount, 1e-12) << c.e << " " << c.s.value_or(-1) << " " << c.still;
        EXPECT_NEAR(st.front, c.stage.front, 1e-12) << c.e << " " << c.s.value_or(-1);
        EXPECT_NEAR(st.clearing, c.stage.clearing, 1e-12) << c.e << " " << c.s.value_or(-1);
        EXPECT_NEAR(st.visibility, c.stage.visibility, 1e-12) << c.e << " " << c.s.value_or(-1);
    }
}

// A moving scene over a photo, in the middle of its run. The frame number is one past 4096 to
// exercise the wrap, and a nonzero drawn count means there is history to blend with.
FogUniforms::Inputs inputs()
{
    FogUniforms::Inputs in;
    in.t = 10;
    in.lastCloudTime = 9.95;
    in.stage = {1, 0.2, -kClear, 1};
    in.steps = 24;
    in.frameNumber = 4097;
    in.drawn = 5;
    in.march = {384, 216};
    in.pixelWidth = 1920;
    in.pixelHeight = 1080;
    in.hasPhoto = true;
    in.pyramidLevels = 6;
    in.cover = {0.5, 0.25, {0.5f, 0.04f, 1}};
    return in;
}

TEST(CloudyFog, TheRecordsRows)
{
    const FogUniforms u = FogUniforms::make(inputs());
    const auto& r = u.rows;
    const double tau = 2 * M_PI;
    EXPECT_FLOAT_EQ(r[0][1], 0.9320046715412961f);
    // The expected value is worked out in double and narrowed once at the end, because the rows
    // hold floats.
    EXPECT_FLOAT_EQ(r[0][3], float(0.8 * (0.55 + 0.25 * std::sin(tau * 10 / 61 + 2.1) + 0.1 * std::sin(tau * 10 / 27))));
    EXPECT_FLOAT_EQ(r[2][2], 0.9f);
    EXPECT_FLOAT_EQ(r[4][0], float(CloudyFog::drift(10)[0]));
    EXPECT_FLOAT_EQ(r[4][3], 10);
    // The time since the last cloud step, 10 - 9.95. The tolerance covers the rounding of that
    // subtraction.
    EXPECT_NEAR(r[5][3], 0.05, 1e-6);
    EXPECT_FLOAT_EQ(r[6][0], 0.75355405f);
    EXPECT_FLOAT_EQ(r[6][1], float(0.75355405 * 1080 / 1920));
    EXPECT_FLOAT_EQ(r[7][0], 0.26f);
    EXPECT_FLOAT_EQ(r[7][2], float(0.34 + 0.05 * std::sin(tau * 10 / 53 - 0.6)));
    EXPECT_FLOAT_EQ(r[8][0], 0.2f);
    EXPECT_FLOAT_EQ(r[8][3], 1);
    EXPECT_FLOAT_EQ(r[9][2], 25.051056f);
    EXPECT_EQ(r[10][0], 24);
    EXPECT_EQ(r[10][1], 1) << "frame number modulo 4096";
    EXPECT_FLOAT_EQ(r[10][2], 0.12f);
    EXPECT_EQ(r[11][0], 384);
    EXPECT_EQ(r[11][3], 1080);
    EXPECT_EQ(r[12][1], 1);
    EXPECT_EQ(r[12][3], 6);
    EXPECT_EQ(r[13][3], 3);
    EXPECT_FLOAT_EQ(r[15][0], float(0.6 * CloudyFog::drift(10)[0]));
    EXPECT_FLOAT_EQ(r[16][0], 0.5f);
    // The cover colour is converted from sRGB to linear light. 0.5 takes the power curve to
    // 0.21404, while 0.04 lies on the straight part near black and is divided by 12.92.
    EXPECT_NEAR(r[17][0], 0.21404, 1e-5);
    EXPECT_NEAR(r[17][1], 0.04 / 12.92, 1e-7);
    EXPECT_FLOAT_EQ(r[17][2], 1);
    for (int row : {3})
        for (float v : r[row])
            EXPECT_EQ(v, 0);
}

TEST(CloudyFog, TheRecordsEdgeCases)
{
    FogUniforms::Inputs in = inputs();
    in.drawn = 0;
    in.lastCloudTime.reset();
    in.hasPhoto = false;
    in.pixelWidth = 1;
    FogUniforms u = FogUniforms::make(in);
    // This entry depends on the state of the history: 1 with nothing drawn yet, 0.12 in motion and
    // 0.08 for a still scene.
    EXPECT_EQ(u.rows[10][2], 1) << "the first frame replaces the empty history";
    EXPECT_EQ(u.rows[5][3], 0);
    EXPECT_EQ(u.rows[12][1], 0);
    // With a width of one pixel the height ratio is 1080, and it is passed on without a limit.
    EXPECT_FLOAT_EQ(u.rows[6][1], float(0.75355405 * 1080));
    for (int row : {16, 17})
        for (float v : u.rows[row])
            EXPECT_EQ(v, 0) << "no cover look without a photo";

    in = inputs();
    in.still = true;
    in.t = CloudyFog::kStillTime;
    in.lastCloudTime = CloudyFog::kStillTime;
    const FogUniforms a = FogUniforms::make(in);
    in.frameNumber += 100;
    const FogUniforms b = FogUniforms::make(in);
    // Frames 100 apart must agree in these rows, or a still scene would move. Row 10 is left out
    // because it carries the frame number itself.
    for (int row : {0, 4, 5, 7, 15})
        EXPECT_EQ(a.rows[row], b.rows[row]) << row;
    EXPECT_EQ(a.rows[5][3], 0);
    EXPECT_FLOAT_EQ(a.rows[10][2], 0.08f);
}

// Reads the first channel alone, whatever the channel count, and truncates the mean to a whole
// number.
int wrapDifference(const std::vector<std::uint8_t>& v, int side, int channels, int axis, bool across)
{
    // Mean |texel(0) - texel(side - 1)| along an axis (across the seam), or
    // the mean difference of neighbours 0 and 1.
    long total = 0, count = 0;
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) {
            // Texels are stored with x fastest, then y, then z. The swap puts i on the chosen axis
            // and leaves a and b to cover the other two.
            auto index = [&](int i) {
                int x = a, y = b, z = i;
                if (axis == 0)
                    std::swap(x, z);
                if (axis == 1)
                    std::swap(y, z);
                return ((std::size_t(z) * side + y) * side + x) * channels;
            };
            const int first = v[index(0)];
            const int other = v[index(across ? side - 1 : 1)];
            total += std::abs(first - other);
            ++count;
        }
    return int(total / count);
}

TEST(CloudyFogNoise, TheSameSeedBakesTheSameTilingVolumes)
{
    const CloudyFogVolumes one = CloudyFogVolumes::bake(1);
    const CloudyFogVolumes again = CloudyFogVolumes::bake(1);
    const CloudyFogVolumes two = CloudyFogVolumes::bake(2);
    EXPECT_EQ(one.base.size(), 128u * 128 * 128);
    EXPECT_EQ(one.detail.size(), 32u * 32 * 32);
    EXPECT_EQ(one.curl.size(), 32u * 32 * 32 * 4);
    EXPECT_EQ(one.base, again.base);
    EXPECT_EQ(one.detail, again.detail);
    EXPECT_EQ(one.curl, again.curl);
    EXPECT_NE(one.base, two.base);
    EXPECT_NE(one.detail, two.detail);
    EXPECT_NE(one.curl, two.curl);
    // The largest 32-bit seed must also give a volume of its own, not that of seed 1.
    EXPECT_NE(CloudyFogVolumes::bake(4294967295u).base, one.base);

    for (int axis = 0; axis < 3; ++axis) {
        // In a tiling volume the last and first slices are neighbours, so the step across the seam
        // should be about as large as a step inside. The small allowances cover the truncated
        // means and the chance differences between two slices.
        const int seam = wrapDifference(one.base, 128, 1, axis, true);
        const int neighbours = wrapDifference(one.base, 128, 1, axis, false);
        EXPECT_LE(seam, neighbours + 2) << "axis " << axis;
        EXPECT_LE(wrapDifference(one.detail, 32, 1, axis, true), wrapDifference(one.detail, 32, 1, axis, false) + 3);
        EXPECT_LE(wrapDifference(one.curl, 32, 4, axis, true), wrapDifference(one.curl, 32, 4, axis, false) + 3);
    }
    // The whole range is used, and the cloud is not flat.
    const auto [lo, hi] = std::minmax_element(one.base.begin(), one.base.end());
    // Reaching both 0 and 255 shows that the noise is stretched over the full byte range.
    EXPECT_EQ(*lo, 0);
    EXPECT_EQ(*hi, 255);
}

TEST(CloudyFogNoise, EachMipLevelIsTheMeanOfItsBlocks)
{
    std::vector<std::uint8_t> cube(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < cube.size(); ++i)
        cube[i] = std::uint8_t(i % 2 ? 255 : 0); // alternate along x
    // The side is even, so i % 2 follows x and each 2 x 2 x 2 block holds four 0s and four 255s.
    // Their mean of 127.5 rounds up to 128.
    const auto half = CloudyFogVolumes::halve(cube, 4);
    ASSERT_EQ(half.size(), 8u);
    for (std::uint8_t v : half)
        EXPECT_EQ(v, 128);
    const auto one = CloudyFogVolumes::halve(half, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], 128);
    // A side of 1 cannot be halved, and the cube comes back as it was.
    EXPECT_EQ(CloudyFogVolumes::halve(one, 1), one);
}

} // namespace
} // namespace quillet
