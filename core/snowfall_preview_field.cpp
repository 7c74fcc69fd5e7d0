/*
 * Computes the picture directly from t, keeping nothing between calls. Each flake's key seeds a
 * Generator whose first four draws fix its place and sway; a falling flake gets a second Generator
 * for each lap, which decides whether it shows on that pass. The bank is separate: bank draws the
 * outline for a depth such as bankDepth returns.
 */
#include "core/snowfall_preview_field.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

double smoothstep(double x)
{
    const double v = std::clamp(x, 0.0, 1.0);
    return v * v * (3 - 2 * v);
}

// Keys are distinct within a layer: 17 and 131 share no factor, and a row has far fewer than 131
// flakes.
std::uint64_t flakeKey(int layer, int row, int flake)
{
    return 7919u * std::uint64_t(layer) + 131u * std::uint64_t(row) + 17u * std::uint64_t(flake) + 3u;
}

// Keys of neighbouring flakes differ by a few units, and an LCG started from
// such keys gives draws that differ by a fixed step: the flakes would sit on
// straight lines. Each key is scrambled first (SplitMix64's finaliser).
std::uint64_t scrambled(std::uint64_t key)
{
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    return key;
}

bool usable(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

double SnowfallPreviewField::Generator::next()
{
    // Unsigned overflow is intended: it is the generator's modulus of 2^64. The shift then drops
    // the low bits, which repeat soonest in such a generator.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return double(state_ >> 33) / 2147483648.0;
}

double SnowfallPreviewField::depthFactor(const Layer& layer)
{
    return std::pow(12.8, layer.power);
}

int SnowfallPreviewField::rows(const Layer& layer, double aspect)
{
    if (!usable(aspect))
        return 2;
    // Clamped before the cast: a sliver of a picture must not ask for a billion rows.
    const double r = std::floor(std::min(layer.perRow / aspect, 1e4));
    return std::max(int(r), 2);
}

double SnowfallPreviewField::fallSpeed(const Layer& layer, double aspect)
{
    const double v = 0.72 * 6 * aspect / (2.5 * depthFactor(layer) * 2 / std::sqrt(3.0));
    // The floor keeps the speed above zero, since showShare divides by it.
    return std::isfinite(v) ? std::max(v, 0.000001) : 0.000001;
}

double SnowfallPreviewField::drift(const Layer& layer, double t)
{
    // This is the integral of a gusting wind speed, 0.144 + 0.064 sin(0.37t) + 0.04 sin(1.1t + 2),
    // and is 0 at t = 0. The speed never falls below 0.04, so the snow never drifts backwards.
    const double wind = 0.144 * t + 0.064 * (1 - std::cos(0.37 * t)) / 0.37
        + 0.04 * (std::cos(2.0) - std::cos(1.1 * t + 2)) / 1.1;
    return 0.9 * wind / (2.5 * depthFactor(layer));
}

double SnowfallPreviewField::showShare(double lap, double baseHeight, double speed)
{
    // (lap - baseHeight) / speed is the time at which the flake began this lap, so its share stays
    // fixed during a fall. A lap begun at 3 s gets 0.275.
    return 0.1 + 0.35 * smoothstep((lap - baseHeight) / speed / 6);
}

double SnowfallPreviewField::bankDepth(bool still, double t)
{
    if (still)
        return stillBank;
    // The 50-second head start means that the bank is already there at t = 0, with a depth of
    // about 0.14.
    const double c = (std::isfinite(t) ? std::max(t + 50, 0.0) : 0.0) / 75;
    return std::min(1 - std::exp(-c) * (1 + c), 1.0);
}

std::vector<SnowfallPreviewField::Flake> SnowfallPreviewField::flakes(
    double width, double height, double t, bool still)
{
    std::vector<Flake> out;
    if (!usable(width) || !usable(height) || !std::isfinite(t))
        return out;
    const double aspect = width / height;
    for (int l = 0; l < int(layers.size()); ++l) {
        const Layer& layer = layers[std::size_t(l)];
        const int r = rows(layer, aspect);
        const double v = fallSpeed(layer, aspect);
        const double d = drift(layer, t);
        for (int i = 0; i < r; ++i) {
            for (int j = 0; j < layer.perRow; ++j) {
                const std::uint64_t key = flakeKey(l, i, j);
                Generator g(scrambled(key));
                // The order of the draws is part of the picture: another draw before or between
                // these would move every flake.
                const double u1 = g.next();
                const double u2 = g.next();
                const double u3 = g.next();
                const double u4 = g.next();
                const double sway = std::sin(t * (2 * u3 + 1.5) + 6.28 * u4);
                const double y0 = (u2 + i) / r;
                double y;
                if (still) {
                    if (!(g.next() < stillShare))
                        continue;
                    y = y0;
                } else {
                    // The whole part of p counts laps and the fraction is the height: v = 0.5, t =
                    // 2 and y0 = 0.25 give 1.25, so lap 1 at a quarter of the way down. Lap 0 is
                    // skipped, so the picture starts empty and flakes enter from the top.
                    const double p = v * t + y0;
                    const double lap = std::floor(p);
                    // The lap goes into an integer key: keep the cast in range.
                    if (lap < 1 || !(lap < 1e15))
                        continue;
                    Generator laps(scrambled(std::uint64_t(std::int64_t(lap)) * 104729u + key));
                    laps.next();
                    if (!(laps.next() < showShare(lap, y0, v)))
                        continue;
                    y = p - lap;
                }
                // fmod keeps the sign of its dividend, so the negative drift before t = 0 can give
                // -0.25, which the next line wraps to 0.75.
                const double q = std::fmod(d + (u1 + j) / layer.perRow, 1.0);
                const double x = q < 0 ? width * (q + 1) : width * (q + 0.004 * sway);
                out.push_back({x, height * y, layer.radius, layer.opacity, l});
            }
        }
    }
    return out;
}

std::vector<SnowfallPreviewField::Point> SnowfallPreviewField::bank(double width, double height, double depth)
{
    std::vector<Point> out;
    out.reserve(bankPoints);
    for (int i = 0; i < bankPoints; ++i) {
        // Falls from 1 at the left end to 0 at the middle point, i = 20, and rises back to 1. At
        // depth 0.45 the bank is about 15 % of the height at the sides and 6 % in the middle.
        const double across = std::fabs(2.0 * i / (bankPoints - 1) - 1);
        out.push_back({width * i / (bankPoints - 1),
            height - 2.2 * depth * height * (0.06 + 0.09 * std::pow(across, 2.5))});
    }
    return out;
}

} // namespace quillet
