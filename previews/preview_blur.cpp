#include "previews/preview_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillet {

namespace {

constexpr int kChannels = 4;

// The passes work on one flat buffer of 32-bit pixels, `stride` of them a row.
struct Plane {
    std::uint8_t* bytes;
    int width, height, stride; // stride in pixels
    std::uint8_t* at(int x, int y) const { return bytes + (std::size_t(y) * std::size_t(stride) + std::size_t(x)) * 4; }
};

void threeTapRows(const Plane& p, int side)
{
    const int centre = 256 - 2 * side;
    std::vector<std::uint8_t> row(std::size_t(p.width) * kChannels);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* line = p.at(0, y);
        std::copy_n(line, row.size(), row.begin());
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < kChannels; ++c) {
                const int left = x > 0 ? row[std::size_t((x - 1) * kChannels + c)] : 0;
                const int right = x + 1 < p.width ? row[std::size_t((x + 1) * kChannels + c)] : 0;
                const int v = (side * (left + right) + centre * row[std::size_t(x * kChannels + c)] + 128) >> 8;
                line[x * kChannels + c] = std::uint8_t(std::min(v, 255));
            }
    }
}

void threeTapColumns(const Plane& p, int side)
{
    const int centre = 256 - 2 * side;
    const std::size_t n = std::size_t(p.width) * kChannels;
    std::vector<std::uint8_t> above(n, 0), here(n);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* line = p.at(0, y);
        std::copy_n(line, n, here.begin());
        const std::uint8_t* below = y + 1 < p.height ? p.at(0, y + 1) : nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            const int v = (side * (above[i] + (below ? below[i] : 0)) + centre * here[i] + 128) >> 8;
            line[i] = std::uint8_t(std::min(v, 255));
        }
        std::swap(above, here);
    }
}

// Three boxes along one line of `count` pixels, kept in 256ths so the
// passes lose nothing to rounding. `line` has `pad` clear pixels on either
// side (as many as the boxes reach together), so no pass cuts its spread off.
void boxLine(std::vector<int>& line, std::vector<int>& scratch, const std::array<int, 3>& widths)
{
    const int n = int(line.size()) / kChannels;
    scratch.resize(line.size());
    for (int w : widths) {
        const int r = w / 2;
        int sum[kChannels] = {0, 0, 0, 0};
        for (int x = 0; x < std::min(r, n); ++x)
            for (int c = 0; c < kChannels; ++c)
                sum[c] += line[std::size_t(x * kChannels + c)];
        for (int x = 0; x < n; ++x) {
            const int in = x + r, out = x - r - 1;
            for (int c = 0; c < kChannels; ++c) {
                if (in < n)
                    sum[c] += line[std::size_t(in * kChannels + c)];
                if (out >= 0)
                    sum[c] -= line[std::size_t(out * kChannels + c)];
                scratch[std::size_t(x * kChannels + c)] = (sum[c] + w / 2) / w;
            }
        }
        line.swap(scratch);
    }
}

void boxPasses(const Plane& p, const std::array<int, 3>& widths)
{
    int pad = 0;
    for (int w : widths)
        pad += w / 2;
    std::vector<int> line, scratch;
    // Across each row.
    for (int y = 0; y < p.height; ++y) {
        line.assign(std::size_t(p.width + 2 * pad) * kChannels, 0);
        const std::uint8_t* src = p.at(0, y);
        for (int i = 0; i < p.width * kChannels; ++i)
            line[std::size_t(pad * kChannels + i)] = src[i] << 8;
        boxLine(line, scratch, widths);
        std::uint8_t* dst = p.at(0, y);
        for (int i = 0; i < p.width * kChannels; ++i)
            dst[i] = std::uint8_t(std::min((line[std::size_t(pad * kChannels + i)] + 128) >> 8, 255));
    }
    // Down each column.
    for (int x = 0; x < p.width; ++x) {
        line.assign(std::size_t(p.height + 2 * pad) * kChannels, 0);
        for (int y = 0; y < p.height; ++y) {
            const std::uint8_t* src = p.at(x, y);
            for (int c = 0; c < kChannels; ++c)
                line[std::size_t((pad + y) * kChannels + c)] = src[c] << 8;
        }
        boxLine(line, scratch, widths);
        for (int y = 0; y < p.height; ++y) {
            std::uint8_t* dst = p.at(x, y);
            for (int c = 0; c < kChannels; ++c)
                dst[c] = std::uint8_t(std::min((line[std::size_t((pad + y) * kChannels + c)] + 128) >> 8, 255));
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
