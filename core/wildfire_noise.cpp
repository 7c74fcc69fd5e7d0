/*
 * Builds eight lattices of hashed values, a coarse and a fine one for each channel, and blends
 * each pair into one byte per texel. The lattices are filled once on construction and only read
 * while the loops walk the volume in memory order.
 */
#include "core/wildfire_noise.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/integer_hash.h"

namespace quillet {

namespace {

// One octave over texel coordinates: a lattice point every `step` texels,
// wrapped with the side, smoothly interpolated.
class Octave {
public:
    // The step must divide the side, or the lattice would not close on itself: step 8 gives 8
    // cells a side and 512 values. The members are initialised in declaration order, and the
    // values need the cell count, so keep that order.
    Octave(int step, std::uint32_t seed)
        : step_(step), cells_(WildfireNoise::side / step), values_(std::size_t(cells_) * cells_ * cells_)
    {
        // Multiplying by an odd constant and XORing with the seed keeps distinct indices distinct,
        // so no two points of a lattice hash the same input.
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i] = double(integerHash(std::uint32_t(i) * 0x9e3779b9u ^ seed) >> 8) / double(1u << 24);
    }
    double at(int x, int y, int z) const
    {
        const int x0 = x / step_, y0 = y / step_, z0 = z / step_;
        // The modulo joins the far side to the near one: at step 8, x = 60 blends cell 7 with cell
        // 0.
        const int x1 = (x0 + 1) % cells_, y1 = (y0 + 1) % cells_, z1 = (z0 + 1) % cells_;
        const double u = fade(x % step_), v = fade(y % step_), w = fade(z % step_);
        auto c = [&](int i, int j, int k) { return values_[(std::size_t(k) * cells_ + j) * cells_ + i]; };
        auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
        return lerp(lerp(lerp(c(x0, y0, z0), c(x1, y0, z0), u), lerp(c(x0, y1, z0), c(x1, y1, z0), u), v),
            lerp(lerp(c(x0, y0, z1), c(x1, y0, z1), u), lerp(c(x0, y1, z1), c(x1, y1, z1), u), v), w);
    }

private:
    double fade(int texels) const
    {
        const double t = double(texels) / step_;
        // Flat at both ends, so no crease shows at lattice points; 2 texels of 8 give t = 0.25 and
        // a weight of 0.15625.
        return t * t * (3 - 2 * t);
    }
    int step_;
    int cells_;
    std::vector<double> values_;
};

} // namespace

std::vector<std::uint8_t> WildfireNoise::bake()
{
    std::vector<std::uint8_t> texels(std::size_t(side) * side * side * 4);
    std::array<Octave, 8> octaves {Octave(8, 11), Octave(4, 12), Octave(8, 21), Octave(4, 22), Octave(8, 31),
        Octave(4, 32), Octave(8, 41), Octave(4, 42)};
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                std::uint8_t* texel = &texels[((std::size_t(z) * side + y) * side + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    const Octave& coarse = octaves[std::size_t(2 * c)];
                    const Octave& fine = octaves[std::size_t(2 * c + 1)];
                    // The coarse octave counts double, and dividing by 3 keeps the weights' sum at
                    // one: coarse 1 and fine 0.4 give 0.8, stored as 204.
                    const double n = (2.0 * coarse.at(x, y, z) + fine.at(x, y, z)) / 3.0;
                    texel[c] = std::uint8_t(std::lround(std::clamp(n, 0.0, 1.0) * 255));
                }
            }
    return texels;
}

} // namespace quillet
