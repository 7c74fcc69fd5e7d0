#include "previews/preview_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillet {

namespace {

constexpr int kChannels = 4;
// Where a 32-bit pixel keeps its alpha byte.
constexpr int kAlpha = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

// The passes work on one flat buffer of 32-bit pixels, `stride` of them a row.
struct Plane {
    std::uint8_t* bytes;
    int width, height, stride; // stride in pixels
    std::uint8_t* at(int x, int y) const { return bytes + (std::size_t(y) * std::size_t(stride) + std::size_t(x)) * 4; }
};

// Weights side, 256 - 2 side, side: they add up to 256, so nothing overflows.
void threeTapRows(const Plane& p, int side)
{
    const int centre = 256 - 2 * side;
    const int n = p.width * kChannels;
    std::vector<std::uint8_t> padded(std::size_t(n + 2 * kChannels), 0);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* __restrict line = p.at(0, y);
        std::copy_n(line, n, padded.begin() + kChannels);
        const std::uint8_t* __restrict in = padded.data() + kChannels;
        for (int i = 0; i < n; ++i)
            line[i] = std::uint8_t((side * (in[i - kChannels] + in[i + kChannels]) + centre * in[i] + 128) >> 8);
    }
}

void threeTapColumns(const Plane& p, int side)
{
    const int centre = 256 - 2 * side;
    const std::size_t n = std::size_t(p.width) * kChannels;
    std::vector<std::uint8_t> above(n, 0), here(n), clear(n, 0);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* __restrict line = p.at(0, y);
        std::copy_n(line, n, here.begin());
        const std::uint8_t* __restrict below = y + 1 < p.height ? p.at(0, y + 1) : clear.data();
        const std::uint8_t* __restrict up = above.data();
        const std::uint8_t* __restrict mid = here.data();
        for (std::size_t i = 0; i < n; ++i)
            line[i] = std::uint8_t((side * (up[i] + below[i]) + centre * mid[i] + 128) >> 8);
        std::swap(above, here);
    }
}

// Three boxes each way over a float copy of the picture with clear room
// round it: `pad` pixels (as far as the boxes reach together, so no pass
// cuts a spread off at the picture's edge) and a guard beyond that the
// windows read as clear. Columns run over whole rows at once.
void boxPasses(const Plane& p, const std::array<int, 3>& widths)
{
    int pad = 0, guard = 1;
    for (int w : widths) {
        pad += w / 2;
        guard = std::max(guard, w / 2 + 1);
    }
    const int edge = pad + guard;
    const int W = p.width + 2 * edge, H = p.height + 2 * edge;
    const std::size_t rowFloats = std::size_t(W) * kChannels;
    std::vector<float> a(rowFloats * std::size_t(H), 0.0f), b(a.size(), 0.0f);
    const auto row = [&](std::vector<float>& v, int y) { return v.data() + rowFloats * std::size_t(y); };
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* src = p.at(0, y);
        float* to = row(a, y + edge) + std::size_t(edge) * kChannels;
        for (int i = 0; i < p.width * kChannels; ++i)
            to[i] = src[i];
    }

    // Across: only the picture's rows hold anything yet.
    const int across = p.width + 2 * pad;
    for (int y = edge; y < edge + p.height; ++y) {
        float* line = row(a, y);
        float* scratch = row(b, y);
        for (int w : widths) {
            const int r = w / 2;
            const float inverse = 1.0f / float(w);
            float s[kChannels] = {0, 0, 0, 0};
            for (int x = guard - r; x < guard + r; ++x)
                for (int c = 0; c < kChannels; ++c)
                    s[c] += line[x * kChannels + c];
            for (int x = guard; x < guard + across; ++x)
                for (int c = 0; c < kChannels; ++c) {
                    s[c] += line[(x + r) * kChannels + c] - line[(x - r - 1) * kChannels + c];
                    scratch[x * kChannels + c] = s[c] * inverse;
                }
            std::swap(line, scratch);
        }
        if (line != row(a, y))
            std::copy_n(line, rowFloats, row(a, y));
    }

    // Down: every row of the room, but only the picture's columns matter.
    const std::size_t first = std::size_t(edge) * kChannels, n = std::size_t(p.width) * kChannels;
    const int down = p.height + 2 * pad;
    std::vector<float> sums(n);
    std::vector<float>* from = &a;
    std::vector<float>* to = &b;
    for (int w : widths) {
        const int r = w / 2;
        const float inverse = 1.0f / float(w);
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int y = guard - r; y < guard + r; ++y) {
            const float* in = row(*from, y) + first;
            for (std::size_t i = 0; i < n; ++i)
                sums[i] += in[i];
        }
        for (int y = guard; y < guard + down; ++y) {
            const float* __restrict in = row(*from, y + r) + first;
            const float* __restrict out = row(*from, y - r - 1) + first;
            float* __restrict into = row(*to, y) + first;
            float* __restrict sum = sums.data();
            for (std::size_t i = 0; i < n; ++i) {
                sum[i] += in[i] - out[i];
                into[i] = sum[i] * inverse;
            }
        }
        // Rows outside the room stay clear in both copies.
        for (int y = 0; y < guard; ++y) {
            std::fill_n(row(*to, y) + first, n, 0.0f);
            std::fill_n(row(*to, H - 1 - y) + first, n, 0.0f);
        }
        std::swap(from, to);
    }

    for (int y = 0; y < p.height; ++y) {
        const float* in = row(*from, y + edge) + first;
        std::uint8_t* dst = p.at(0, y);
        for (int x = 0; x < p.width; ++x) {
            // Rounding never lifts a colour above its alpha.
            const int alpha = std::clamp(int(in[x * 4 + kAlpha] + 0.5f), 0, 255);
            for (int c = 0; c < kChannels; ++c)
                dst[x * 4 + c] = std::uint8_t(c == kAlpha ? alpha : std::clamp(int(in[x * 4 + c] + 0.5f), 0, alpha));
        }
    }
}

} // namespace

std::array<int, 3> PreviewBlur::boxes(double sigma)
{
    // Three boxes of widths wl or wl + 2 whose variances add up to sigma².
    constexpr int n = 3;
    const double s2 = std::max(sigma, 0.0) * std::max(sigma, 0.0);
    int wl = int(std::floor(std::sqrt(12 * s2 / n + 1)));
    if (wl % 2 == 0)
        --wl;
    wl = std::max(wl, 1);
    const int m = int(std::lround((12 * s2 - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4)));
    std::array<int, 3> out {};
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = i < m ? wl : wl + 2;
    return out;
}

void PreviewBlur::apply(QImage& image, double sigma)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied || !std::isfinite(sigma)
        || !(sigma > 0))
        return;
    const Plane p {image.bits(), image.width(), image.height(), int(image.bytesPerLine() / 4)};
    if (sigma < 1) {
        const int side = int(std::lround(sideTap(sigma) * 256));
        if (side == 0)
            return;
        threeTapRows(p, side);
        threeTapColumns(p, side);
        return;
    }
    boxPasses(p, boxes(sigma));
}

} // namespace quillet
