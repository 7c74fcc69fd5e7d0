#include "cover/break_cover_blur_photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <utility>

namespace quillet {

namespace {

constexpr int kPasses = 3;

// Widths of kPasses boxes whose run comes closest to a Gaussian of `sigma`.
std::array<int, kPasses> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses)
        / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, kPasses> radii {};
    for (int i = 0; i < kPasses; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// A box of radius `r` down the columns of a w x h picture of 32-bit pixels,
// every byte on its own and clamped at the top and bottom. Whole rows at a
// time, so the compiler can run many bytes at once.
#if defined(__GNUC__) && !defined(__clang__)
// The default -O2 cost model leaves these byte loops scalar, at a quarter of the speed.
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void boxColumns(const std::uint32_t* from, std::uint32_t* to, int w, int h, int r, std::vector<std::uint32_t>& sums)
{
    const int lanes = w * 4;
    const auto row = [&](int y) { return reinterpret_cast<const std::uint8_t*>(from + std::size_t(std::clamp(y, 0, h - 1)) * w); };
    // 16-bit reciprocal: exact for flat areas up to r = 127, within 0.1 of a step otherwise.
    const std::uint32_t inv = (65536 + std::uint32_t(r)) / std::uint32_t(2 * r + 1);
    sums.assign(std::size_t(lanes), 0);
    for (int j = -r; j <= r; ++j) {
        std::uint32_t* __restrict sum = sums.data();
        const std::uint8_t* __restrict in = row(j);
        for (int i = 0; i < lanes; ++i)
            sum[i] += in[i];
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* __restrict out = reinterpret_cast<std::uint8_t*>(to + std::size_t(y) * w);
        const std::uint8_t* __restrict add = row(y + r + 1);
        const std::uint8_t* __restrict drop = row(y - r);
        std::uint32_t* __restrict sum = sums.data();
        for (int i = 0; i < lanes; ++i) {
            out[i] = std::uint8_t((sum[i] * inv + 32768) >> 16);
            sum[i] += std::uint32_t(add[i]) - std::uint32_t(drop[i]);
        }
    }
}

// w x h into h x w, in tiles that stay in the cache.
void transpose(const std::uint32_t* from, std::uint32_t* to, int w, int h)
{
    constexpr int tile = 32;
    for (int y0 = 0; y0 < h; y0 += tile)
        for (int x0 = 0; x0 < w; x0 += tile) {
            const int y1 = std::min(y0 + tile, h);
            const int x1 = std::min(x0 + tile, w);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    to[std::size_t(x) * h + y] = from[std::size_t(y) * w + x];
        }
}

// The boxes of `radii` down the columns of `a` (w x h); the result ends in `a`.
void boxesDown(std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& b, int w, int h,
    const std::array<int, kPasses>& radii, std::vector<std::uint32_t>& sums)
{
    for (const int r : radii) {
        if (r <= 0)
            continue;
        boxColumns(a.data(), b.data(), w, h, r, sums);
        a.swap(b);
    }
}

// Each side kShrink times shorter, every pixel the mean of its block; a
// partial block at the right or bottom edge averages what it has.
QImage shrunk(const QImage& photo)
{
    constexpr int n = BreakCoverBlurPhoto::kShrink;
    const int w = photo.width();
    const int h = photo.height();
    QImage small((w + n - 1) / n, (h + n - 1) / n, QImage::Format_RGB32);
    std::vector<std::uint32_t> sums(std::size_t(small.width()) * 4);
    for (int sy = 0; sy < small.height(); ++sy) {
        std::fill(sums.begin(), sums.end(), 0);
        const int y0 = sy * n;
        const int y1 = std::min(y0 + n, h);
        for (int y = y0; y < y1; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
            std::uint32_t* s = sums.data();
            for (int x0 = 0; x0 < w; x0 += n, s += 4) {
                const int x1 = std::min(x0 + n, w);
                for (int x = x0; x < x1; ++x) {
                    const QRgb p = in[x];
                    s[0] += (p >> 16) & 0xff;
                    s[1] += (p >> 8) & 0xff;
                    s[2] += p & 0xff;
                }
                s[3] += std::uint32_t(x1 - x0);
            }
        }
        auto* out = reinterpret_cast<QRgb*>(small.scanLine(sy));
        for (int sx = 0; sx < small.width(); ++sx) {
            const std::uint32_t* s = &sums[std::size_t(sx) * 4];
            const std::uint32_t count = s[3];
            out[sx] = qRgb(int((s[0] + count / 2) / count), int((s[1] + count / 2) / count),
                int((s[2] + count / 2) / count));
        }
    }
    return small;
}

} // namespace

std::string_view BreakCoverBlurPhoto::describe(Failure failure)
{
    switch (failure) {
    case Failure::blurFailed:
        return "the blur could not be made";
    case Failure::noPhoto:
        return "no photo of the screen was asked for";
    }
    return {};
}

std::string_view BreakCoverBlurPhoto::describe(const Error& error)
{
    if (const auto* own = std::get_if<Failure>(&error))
        return describe(*own);
    return ScreenPhotographer::describe(std::get<ScreenPhotographer::Failure>(error));
}

void BreakCoverBlurPhoto::gaussian(QImage& image, double sigma)
{
    if (image.isNull() || sigma <= kLeastSigma)
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const std::array<int, kPasses> radii = boxRadii(sigma);
    std::vector<std::uint32_t> a(std::size_t(w) * h);
    std::vector<std::uint32_t> b(a.size());
    std::vector<std::uint32_t> sums;
    for (int y = 0; y < h; ++y)
        std::memcpy(a.data() + std::size_t(y) * w, image.constScanLine(y), std::size_t(w) * 4);
    boxesDown(a, b, w, h, radii, sums);
    // Across: the same passes down the columns of the turned picture.
    transpose(a.data(), b.data(), w, h);
    a.swap(b);
    boxesDown(a, b, h, w, radii, sums);
    transpose(a.data(), b.data(), h, w);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* in = b.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = in[x] | 0xff000000u;
    }
}

Expected<QImage, BreakCoverBlurPhoto::Failure> BreakCoverBlurPhoto::blur(
    const QImage& photo, double radiusPoints, double scale)
{
    if (photo.isNull())
        return unexpected(Failure::blurFailed);
    const QImage rgb = photo.format() == QImage::Format_RGB32 ? photo : photo.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return unexpected(Failure::blurFailed);
    const double sigma = radiusPoints > 0 ? radiusPoints * scale : 0;
    if (sigma <= kLeastSigma)
        return rgb;
    // A blur this wide keeps nothing a quarter-size copy loses, at a
    // sixteenth of the work.
    QImage small = shrunk(rgb);
    gaussian(small, sigma / kShrink);
    return small;
}

BreakCoverBlurPhoto::Result BreakCoverBlurPhoto::fromPhotos(
    const ScreenPhotographer::Photos& photos, const std::vector<EffectScreen>& screens, double radiusPoints)
{
    std::vector<const QImage*> sources;
    for (const EffectScreen& screen : screens) {
        const auto photo = photos.find(screen.displayID);
        if (photo == photos.end())
            return unexpected(Error {ScreenPhotographer::Failure::screenNotListed});
        sources.push_back(&photo->second);
    }
    // One screen per thread: the cover waits for every blur before it maps, and
    // each is a few milliseconds of plain CPU work on an image of its own.
    std::vector<std::future<Expected<QImage, Failure>>> later;
    for (std::size_t i = 1; i < screens.size(); ++i)
        later.push_back(std::async(std::launch::async,
            [source = sources[i], radiusPoints, scale = screens[i].scale] { return blur(*source, radiusPoints, scale); }));
    std::vector<Expected<QImage, Failure>> blurred;
    if (!screens.empty())
        blurred.push_back(blur(*sources[0], radiusPoints, screens[0].scale));
    for (auto& pending : later)
        blurred.push_back(pending.get());

    Images images;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (!blurred[i])
            return unexpected(Error {blurred[i].error()});
        images.emplace(screens[i].displayID, std::move(blurred[i].value()));
    }
    return images;
}

void BreakCoverBlurPhoto::make(ScreenPhotographer& photographer, const std::vector<EffectScreen>& screens,
    const std::set<std::uint32_t>& ownWindows, double radiusPoints, std::function<void(Result)> done)
{
    photographer.photograph(
        screens, ownWindows, [] {},
        [screens, radiusPoints, done = std::move(done)](ScreenPhotographer::Result photos) {
            if (!photos)
                done(unexpected(Error {photos.error()}));
            else
                done(fromPhotos(photos.value(), screens, radiusPoints));
        });
}

} // namespace quillet
