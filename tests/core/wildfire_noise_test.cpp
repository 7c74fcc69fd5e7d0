/*
 * Bakes the noise volume and checks that it is repeatable, has the expected size, tiles without a
 * seam and carries differing channels. The helper `at` returns a byte as an int, so that
 * differences between neighbours can go below zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/wildfire_noise.h"

namespace quillet {
namespace {

constexpr int N = WildfireNoise::side;

int at(const std::vector<std::uint8_t>& v, int x, int y, int z, int c)
{
    // x runs fastest, then y, then z, with four bytes per texel: x 1, y 0, z 0, channel 2 is byte
    // 6.
    return v[((std::size_t(z) * N + y) * N + x) * 4 + std::size_t(c)];
}

TEST(WildfireNoise, IsTheSameEveryTimeAndFillsItsSixtyFourCube)
{
    const auto a = WildfireNoise::bake();
    EXPECT_EQ(a.size(), std::size_t(N) * N * N * 4);
    EXPECT_EQ(a, WildfireNoise::bake());
}

// Along each axis the step across the wrap is no bigger than any other step:
// the volume tiles. The channels are not copies of each other.
TEST(WildfireNoise, TilesAlongEveryAxisWithChannelsOfTheirOwn)
{
    const auto v = WildfireNoise::bake();
    for (int axis = 0; axis < 3; ++axis) {
        double across = 0, within = 0;
        long acrossCount = 0, withinCount = 0;
        for (int a = 0; a < N; a += 3)
            for (int b = 0; b < N; b += 3)
                for (int i = 0; i < N; ++i) {
                    // The last step asks for index N, which the remainder turns into 0, so that
                    // step crosses the wrap.
                    auto texel = [&](int k) {
                        const int j = (k + N) % N;
                        return axis == 0 ? at(v, j, a, b, 0) : axis == 1 ? at(v, a, j, b, 0) : at(v, a, b, j, 0);
                    };
                    const double d = std::abs(texel(i + 1) - texel(i));
                    (i == N - 1 ? across : within) += d;
                    ++(i == N - 1 ? acrossCount : withinCount);
                }
        EXPECT_LT(across / acrossCount, 1.5 * within / withinCount + 1) << "axis " << axis;
        // A volume of one value would pass the wrap check with every difference at zero.
        EXPECT_GT(within / withinCount, 0.5) << "smooth, not flat";
    }
    long same = 0;
    for (std::size_t i = 0; i < v.size(); i += 4)
        same += v[i] == v[i + 1] && v[i] == v[i + 2];
    EXPECT_LT(same, long(v.size() / 4 / 20));
}

} // namespace
} // namespace quillet
