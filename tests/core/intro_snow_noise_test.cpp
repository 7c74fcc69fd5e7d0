/*
 * Checks a generated snow sound by measuring its samples: length, loudness, silent ends, dullness
 * and two slow swells. The tests read one shared buffer, and loudness is compared through the root
 * mean square of a stretch of seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/intro_snow_noise.h"

namespace quillet {
namespace {

using N = IntroSnowNoise;

// The stretch runs from the first time up to but not including the second. The end has to be later
// than the start and inside the sound, as the sum is divided by the sample count.
double rms(const std::vector<double>& s, double from, double to)
{
    const auto a = std::size_t(from * N::kRate), b = std::size_t(to * N::kRate);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += s[i] * s[i];
    return std::sqrt(sum / double(b - a));
}

// Full scale 1 is 0 dB and half of it about -6.
double dbfs(double v) { return 20 * std::log10(v); }

struct SnowNoise : ::testing::Test {
    static const std::vector<double>& samples()
    {
        // Made on first use and then shared read-only, so the long buffer is not built again for
        // each test.
        static const std::vector<double> made = N::make();
        return made;
    }
};

TEST_F(SnowNoise, IsTwentyFourSecondsAtItsLevel)
{
    const auto& s = samples();
    ASSERT_EQ(s.size(), std::size_t(24 * 44100));
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    // -12 dB is a peak of about 0.251 of full scale.
    EXPECT_NEAR(dbfs(peak), -12.0, 0.01);
    const double level = dbfs(rms(s, 0, 24));
    EXPECT_GT(level, -34.0);
    EXPECT_LT(level, -20.0);
    EXPECT_EQ(N::make(), s) << "the same sound every build";
}

TEST_F(SnowNoise, StartsAndEndsSilentlyWithoutAClick)
{
    const auto& s = samples();
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 0.0);
    // Within the first and last 2 ms the ramp keeps it under a tenth of the peak.
    const auto early = std::size_t(0.002 * N::kRate);
    for (std::size_t i = 0; i < early; ++i) {
        EXPECT_LT(std::abs(s[i]), N::kPeak / 10) << i;
        EXPECT_LT(std::abs(s[s.size() - 1 - i]), N::kPeak / 10) << i;
    }
}

TEST_F(SnowNoise, IsSoftAndSwellsTwice)
{
    const auto& s = samples();
    // Dull noise: its steps from sample to sample carry little of its energy
    // (white noise would carry twice its energy).
    double energy = 0, steps = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        energy += s[i] * s[i];
        steps += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    // The ratio is about 2 * (1 - r), with r the likeness of neighbouring samples, so 0.05 asks
    // for r above 0.975.
    EXPECT_LT(steps / energy, 0.05);
    // Each window is one second wide, and even the one at 23 ends at 23.5, inside the sound. A
    // factor of 1.8 is about 5 dB.
    for (double crest : {6.0, 18.0})
        for (double trough : {1.0, 12.0, 23.0})
            EXPECT_GT(rms(s, crest - 0.5, crest + 0.5), 1.8 * rms(s, trough - 0.5, trough + 0.5))
                << crest << " against " << trough;
}

} // namespace
} // namespace quillet
