/*
 * Bakes repeating noise cubes into bytes. One random generator feeds every lattice, fbm blends the
 * lattices into a float cube, and the result is scaled to bytes, directly for base and detail and
 * by way of a curl for the third volume. Because the generator is shared, the order of the bakes
 * and of their octaves decides the bytes. halve stands apart and shrinks a finished one-byte cube.
 */
#include "core/cloudy_fog_noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillet {

namespace {

// Park–Miller "minimal standard": 16807 modulo 2^31 - 1.
class ParkMiller {
public:
    // Maps any seed to 1 ... 2147483646. A state of 0 would multiply to 0 for ever.
    explicit ParkMiller(std::uint32_t seed) : state_(seed % 2147483646u + 1) {}
    double next()
    {
        // The product can exceed 32 bits, so it is taken in 64 before the remainder.
        state_ = std::uint32_t((std::uint64_t(state_) * 16807u) % 2147483647u);
        return double(state_ - 1) / 2147483646.0;
    }

private:
    std::uint32_t state_;
};

// Value noise on a wrapping lattice of `cells` per side.
class Lattice {
public:
    // Draws cells cubed values in storage order, so constructing a lattice moves the shared
    // generator on by that many steps.
    Lattice(ParkMiller& random, int cells) : values_(std::size_t(cells) * cells * cells)
    {
        for (float& v : values_)
            v = float(random.next());
    }
    const std::vector<float>& values() const { return values_; }

private:
    std::vector<float> values_;
};

struct Octave {
    int cells;
    double weight;
};

// A sum of octaves over a cube of `side` texels, each lattice a divisor of
// the side. The lattice corners and weights of each coordinate are worked
// out once per axis: the same for x, y and z.
std::vector<float> fbm(ParkMiller& random, int side, const std::vector<Octave>& octaves)
{
    // For each texel along one axis: the lattice cells on either side and the eased share of the
    // higher one.
    struct Axis {
        std::vector<int> low, high;
        std::vector<float> weight;
    };
    std::vector<Lattice> lattices;
    std::vector<Axis> axes;
    for (const Octave& o : octaves) {
        lattices.emplace_back(random, o.cells);
        Axis a;
        for (int i = 0; i < side; ++i) {
            // With side 32 and 4 cells, texel 31 lies at 3.875: low is 3, high wraps to 0 and the
            // weight is about 0.957. That wrap is what joins the last texel to the first.
            const double at = double(i) * o.cells / side;
            const int low = int(std::floor(at));
            const double f = at - low;
            a.low.push_back(low % o.cells);
            a.high.push_back((low + 1) % o.cells);
            a.weight.push_back(float(f * f * (3 - 2 * f)));
        }
        axes.push_back(std::move(a));
    }
    std::vector<float> out(std::size_t(side) * side * side, 0.0f);
    for (std::size_t o = 0; o < octaves.size(); ++o) {
        const Axis& a = axes[o];
        const std::vector<float>& v = lattices[o].values();
        const std::size_t n = std::size_t(octaves[o].cells);
        const float w = float(octaves[o].weight);
        std::size_t i = 0;
        for (int z = 0; z < side; ++z) {
            // The corner indices are scaled to offsets here, so the inner loop only adds them.
            const std::size_t z0 = a.low[z] * n * n, z1 = a.high[z] * n * n;
            const float fz = a.weight[z];
            for (int y = 0; y < side; ++y) {
                const std::size_t y0 = a.low[y] * n, y1 = a.high[y] * n;
                const float fy = a.weight[y];
                for (int x = 0; x < side; ++x, ++i) {
                    const std::size_t x0 = a.low[x], x1 = a.high[x];
                    const float fx = a.weight[x];
                    auto row = [&](std::size_t zz, std::size_t yy) {
                        const float p = v[zz + yy + x0];
                        return p + (v[zz + yy + x1] - p) * fx;
                    };
                    // Blends along x inside row, then along y here, then between the two z layers
                    // below.
                    const float c0 = row(z0, y0) + (row(z0, y1) - row(z0, y0)) * fy;
                    const float c1 = row(z1, y0) + (row(z1, y1) - row(z1, y0)) * fy;
                    out[i] += w * (c0 + (c1 - c0) * fz);
                }
            }
        }
    }
    return out;
}

// Stretched over the bytes so every volume uses the whole range.
std::vector<std::uint8_t> toBytes(const std::vector<float>& values)
{
    // Both iterators are dereferenced, so values must not be empty. A constant cube gets the tiny
    // span instead of a division by zero and comes out as all zeros.
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const float span = std::max(1e-6f, *hi - *lo);
    std::vector<std::uint8_t> bytes(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        bytes[i] = std::uint8_t(std::lround((values[i] - *lo) / span * 255));
    return bytes;
}

} // namespace

// level must hold side cubed bytes. An odd side loses its last plane on each axis, so side 3
// averages only texels 0 and 1; a side of 1 returns its single texel unchanged.
std::vector<std::uint8_t> CloudyFogVolumes::halve(const std::vector<std::uint8_t>& level, int side)
{
    const int half = std::max(1, side / 2);
    std::vector<std::uint8_t> out(std::size_t(half) * half * half);
    if (side < 2) {
        out.assign(level.begin(), level.begin() + std::ptrdiff_t(out.size()));
        return out;
    }
    auto at = [&](int x, int y, int z) { return int(level[(std::size_t(z) * side + y) * side + x]); };
    std::size_t i = 0;
    for (int z = 0; z < half; ++z)
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x, ++i) {
                int sum = 0;
                for (int k = 0; k < 8; ++k)
                    sum += at(2 * x + (k & 1), 2 * y + ((k >> 1) & 1), 2 * z + (k >> 2));
                // Adding 4 rounds to the nearest, halves upwards: a sum of 12 gives 2 and 11 gives
                // 1. The largest sum, 2040, still gives 255.
                out[i] = std::uint8_t((sum + 4) / 8);
            }
    return out;
}

CloudyFogVolumes CloudyFogVolumes::bake(std::uint32_t seed)
{
    ParkMiller random(seed);
    CloudyFogVolumes v;
    v.base = toBytes(fbm(random, kBaseSide, {{4, 0.55}, {8, 0.28}, {16, 0.17}}));
    v.detail = toBytes(fbm(random, kDetailSide, {{4, 0.5}, {8, 0.3}, {16, 0.2}}));

    // The curl of three potentials: a swirl without sources or sinks.
    const int n = kCurlSide;
    std::array<std::vector<float>, 3> potential;
    for (auto& p : potential)
        p = fbm(random, n, {{4, 0.7}, {8, 0.3}});
    auto at = [&](int c, int x, int y, int z) {
        // The remainder of a negative number is negative in C++, so n is added back: with n = 32,
        // -1 becomes 31 and 32 becomes 0.
        auto w = [n](int i) { return ((i % n) + n) % n; };
        return potential[c][(std::size_t(w(z)) * n + w(y)) * n + w(x)];
    };
    std::vector<std::array<float, 3>> field(std::size_t(n) * n * n);
    // The small start value keeps the later division defined if the field is zero throughout.
    float largest = 1e-6f;
    std::size_t i = 0;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x, ++i) {
                auto d = [&](int c, int dx, int dy, int dz) {
                    // Half the difference between the two neighbours, read through the wrapping
                    // lookup so the slope also carries across the cube's faces.
                    return (at(c, x + dx, y + dy, z + dz) - at(c, x - dx, y - dy, z - dz)) * 0.5f;
                };
                field[i] = {d(2, 0, 1, 0) - d(1, 0, 0, 1), d(0, 0, 0, 1) - d(2, 1, 0, 0), d(1, 1, 0, 0) - d(0, 0, 1, 0)};
                for (float f : field[i])
                    largest = std::max(largest, std::abs(f));
            }
    v.curl.resize(field.size() * 4);
    for (std::size_t j = 0; j < field.size(); ++j) {
        // One divisor serves all three components, which keeps the directions of the vectors. Zero
        // is stored as 128, and the extremes as 0 and 255.
        for (int c = 0; c < 3; ++c)
            v.curl[4 * j + c] = std::uint8_t(std::lround((field[j][c] / largest * 0.5f + 0.5f) * 255));
        v.curl[4 * j + 3] = 255;
    }
    return v;
}

} // namespace quillet
