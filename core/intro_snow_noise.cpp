/*
 * Renders the whole sound in two passes: the first makes noise, filters it and shapes its
 * loudness, the second scales it. Scaling must wait, since the gain depends on the peak of all
 * samples.
 */
#include "core/intro_snow_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quillet {

std::vector<double> IntroSnowNoise::make()
{
    const auto count = std::size_t(kSeconds * kRate);
    std::vector<double> out(count);
    std::uint32_t state = 20261231;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    double low1 = 0, low2 = 0;
    // One-pole low-pass twice, near 1 kHz.
    const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * 1000.0 / kRate);
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Top 24 bits, mapped to -1 up to just under 1.
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        // Pink noise by a fixed set of leaky integrators.
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
        // Set after the sum, so each sample also gets a share of the previous sample's white
        // noise.
        b6 = white * 0.115926;
        low1 += k * (pink - low1);
        low2 += k * (low1 - low2);
        const double t = double(i) / kRate;
        // Squared below, the sine repeats every 12 s: level 0.35 at 0, 12 and 24 s, full at 6 and
        // 18 s.
        const double swell = std::sin(std::numbers::pi * t * 2.0 / kSeconds);
        out[i] = low2 * (0.35 + 0.65 * swell * swell);
    }
    double peak = 0;
    for (double v : out)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? kPeak / peak : 0;
    const auto edge = std::size_t(kEdgeSeconds * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        // The first and last samples become 0, with ramps of about 882 samples, so neither end
        // clicks.
        const std::size_t fromEdge = std::min(i, count - 1 - i);
        const double ramp = fromEdge < edge ? double(fromEdge) / double(edge) : 1.0;
        out[i] *= gain * ramp;
    }
    return out;
}

} // namespace quillet
