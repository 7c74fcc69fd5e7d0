/*
 * Paints looping flame pictures from hashed noise and packs them into a KTX 1 byte array. ktx()
 * writes the header, then walks the layers row by row and asks paint() for each pixel; paint()
 * takes its shape from page() and its movement from looped(). Nothing is kept between calls, so a
 * pixel depends on its arguments alone.
 */
#include "resources/flames/flame_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/integer_hash.h"

namespace quillet {

namespace {

// Hashes a grid point to a value in [0, 1): the top 24 bits over 2^24. Negative coordinates work
// too, since the cast to unsigned wraps.
double lattice(int x, int y, std::uint32_t seed)
{
    const std::uint32_t h = integerHash(std::uint32_t(x) * 0x9e3779b9u ^ integerHash(std::uint32_t(y) + seed));
    return double(h >> 8) / 16777216.0;
}

double noise(double x, double y, std::uint32_t seed)
{
    // floor, not truncation, keeps u and v in [0, 1) below zero as well: x = -0.25 gives cell -1
    // and u = 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double u = x - fx, v = y - fy;
    const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}

double fbm(double x, double y, std::uint32_t seed)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < 4; ++i) {
        sum += weight * noise(x, y, seed + std::uint32_t(i) * 101u);
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    // The weights add up to 0.9375; dividing by their sum keeps the result in the range of
    // noise().
    return sum / total;
}

double smooth(double lo, double hi, double x)
{
    const double t = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Page {
    double width, lean, speed;
    std::uint32_t seed;
};

Page page(int p)
{
    const std::uint32_t h = integerHash(std::uint32_t(p) * 7919u + 17u);
    auto unit = [&](int k) { return double(integerHash(h + std::uint32_t(k)) >> 8) / 16777216.0; };
    return {0.45 + 0.25 * unit(1), -0.12 + 0.24 * unit(2), 1.0 + 0.6 * unit(3), integerHash(h + 4u)};
}

// Noise scrolling upward, made to loop: at t = 1 it is back where t = 0 began.
double looped(double x, double y, double t, double speed, std::uint32_t seed)
{
    // The first sample fades out while the second, one full run behind, fades in. With speed 2 at
    // t = 0.5 they lie at y - 1 and y + 1, half of each.
    const double now = fbm(x, y - t * speed, seed);
    const double before = fbm(x, y - (t - 1) * speed, seed);
    return (1 - t) * now + t * before;
}

void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t((v >> (8 * i)) & 0xff);
}

} // namespace

FlamePages::Pixel FlamePages::paint(int p, int frame, int x, int y)
{
    const Page look = page(p);
    // Frame 65 gives 65/66 and frame 0 stands in for t = 1, so the loop doesn't hold a picture
    // twice.
    const double t = frame / 66.0;
    const double u = (x + 0.5) / cellWidth * 2 - 1; // -1 … 1 across
    const double v = 1 - (y + 0.5) / cellHeight; // 0 at the ground, 1 at the top
    const double n = looped(u * 1.6, v * 2.2, t, 2 * look.speed, look.seed);
    const double fine = looped(u * 3.5 + 11, v * 4.5, t, 3 * look.speed, look.seed + 7u);
    // The sway grows with height, so the foot of the flame stays put. Pixel centres keep v
    // strictly between 0 and 1, so pow gets no negative base.
    const double warp = (n - 0.5) * 0.7 * std::pow(v, 1.2);
    const double half = look.width * std::pow(1 - v, 0.6);
    const double across = std::abs(u - look.lean * v - warp) / std::max(half, 1e-3);
    const double core = std::clamp(1 - across, 0.0, 1.0);
    double heat = std::pow(core, 0.7) * std::pow(1 - v, 0.8) * (0.55 + 0.9 * fine);
    heat = std::clamp(heat, 0.0, 1.0);
    const double cover = smooth(0.04, 0.3, heat);
    return {std::uint8_t(std::lround(heat * 255)), std::uint8_t(std::lround(cover * 255))};
}

std::vector<std::uint8_t> FlamePages::ktx()
{
    const std::uint32_t imageSize = std::uint32_t(width) * 2 * height * pages;
    // 64 header bytes, 4 for the image size, then 704 × 2 × 768 × 4 = 4325376 bytes of pixels.
    std::vector<std::uint8_t> b(68 + std::size_t(imageSize), 0);
    const std::uint8_t id[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    std::memcpy(b.data(), id, 12);
    put(b, 12, 0x04030201); // endianness
    put(b, 16, 0x1401); // GL_UNSIGNED_BYTE
    put(b, 20, 1); // type size
    put(b, 24, 0x8227); // GL_RG
    put(b, 28, 0x822B); // GL_RG8
    put(b, 32, 0x8227); // base GL_RG
    put(b, 36, width);
    put(b, 40, height);
    put(b, 44, 0); // depth
    put(b, 48, pages);
    put(b, 52, 1); // faces
    put(b, 56, 1); // mip levels
    put(b, 60, 0); // no key-value data
    put(b, 64, imageSize);
    std::size_t at = 68;
    for (int p = 0; p < pages; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel (130, 200) lies in cell row 1, column 2: frame 13, at (2, 72) inside the
                // cell.
                const int frame = (y / cellHeight) * columns + x / cellWidth;
                const Pixel px = paint(p, frame, x % cellWidth, y % cellHeight);
                b[at++] = px.heat;
                b[at++] = px.cover;
            }
    return b;
}

} // namespace quillet
