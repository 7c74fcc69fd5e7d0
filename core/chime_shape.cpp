/*
 * Reduces samples to a loudness envelope and refits an envelope to a number of bars. Both
 * functions scale their result by its largest value, and leave it unscaled when that is not above
 * zero.
 */
#include "core/chime_shape.h"

#include <algorithm>
#include <cmath>

namespace quillet {

std::vector<double> measureShape(const std::vector<double>& samples, std::size_t bins)
{
    const std::size_t count = samples.size();
    if (count == 0 || bins == 0)
        return {};
    std::vector<double> out(bins, 0.0);
    for (std::size_t k = 0; k < bins; ++k) {
        // Integer division spreads the remainder: 10 samples in 4 bins start at 0, 2, 5 and 7.
        const std::size_t from = k * count / bins;
        // With more bins than samples a slice could be empty; taking at least one sample keeps the
        // divisor below from being zero.
        const std::size_t to = std::max((k + 1) * count / bins, from + 1);
        double sum = 0;
        for (std::size_t i = from; i < std::min(to, count); ++i)
            sum += samples[i] * samples[i];
        out[k] = std::sqrt(sum / double(std::min(to, count) - from));
    }
    const double loudest = *std::max_element(out.begin(), out.end());
    if (loudest > 0)
        for (double& v : out)
            v /= loudest;
    return out;
}

std::vector<double> resampleShape(const std::vector<double>& values, int bars)
{
    const auto n = std::ptrdiff_t(values.size());
    if (bars <= 0 || bars == n || n == 0)
        return values;
    const double ratio = double(n) / double(bars);
    std::vector<double> out(std::size_t(bars), 0.0);
    for (int i = 0; i < bars; ++i) {
        if (bars < n) {
            // Runs widen to whole values and may overlap: 5 values in 2 bars average values 0 to 2
            // and 2 to 4.
            const auto lo = std::ptrdiff_t(std::floor(ratio * i));
            const auto hi = std::min(std::max(std::ptrdiff_t(std::ceil(ratio * (i + 1))), lo + 1), n);
            double sum = 0;
            for (auto j = lo; j < hi; ++j)
                sum += values[std::size_t(j)];
            out[std::size_t(i)] = sum / double(hi - lo);
        } else {
            // Lines up the centres of bars and values, held inside the ends: 2 values in 4 bars
            // are read at 0, 0.25, 0.75 and 1.
            const double c = std::clamp(ratio * (i + 0.5) - 0.5, 0.0, double(n - 1));
            const auto lo = std::ptrdiff_t(std::floor(c));
            const auto hi = std::min(lo + 1, n - 1);
            const double f = c - double(lo);
            out[std::size_t(i)] = (1 - f) * values[std::size_t(lo)] + f * values[std::size_t(hi)];
        }
    }
    const double tallest = *std::max_element(out.begin(), out.end());
    if (tallest > 0)
        for (double& v : out)
            v /= tallest;
    return out;
}

} // namespace quillet
