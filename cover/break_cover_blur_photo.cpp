#include "cover/break_cover_blur_photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// The three colour bytes of a 0xAARRGGBB pixel.
inline void unpack(QRgb p, std::uint32_t* c)
{
    c[0] = (p >> 16) & 0xff;
    c[1] = (p >> 8) & 0xff;
    c[2] = p & 0xff;
}

// A box of radius `r` along rows, clamped at both ends.
void boxRows(const QImage& from, QImage& to, int r)
{
    const int w = from.width();
    const int h = from.height();
    const std::uint64_t inv = (std::uint64_t(1) << 32) / std::uint64_t(2 * r + 1);
    constexpr std::uint64_t half = std::uint64_t(1) << 31;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        std::uint32_t sum[3] {};
        std::uint32_t c[3];
        unpack(in[0], c);
        for (int k = 0; k < 3; ++k)
            sum[k] = c[k] * std::uint32_t(r + 1);
        for (int j = 1; j <= r; ++j) {
            unpack(in[std::min(j, w - 1)], c);
            for (int k = 0; k < 3; ++k)
                sum[k] += c[k];
        }
        for (int x = 0; x < w; ++x) {
            out[x] = qRgb(int((sum[0] * inv + half) >> 32), int((sum[1] * inv + half) >> 32),
                int((sum[2] * inv + half) >> 32));
            std::uint32_t add[3];
            std::uint32_t drop[3];
            unpack(in[std::min(x + r + 1, w - 1)], add);
            unpack(in[std::max(x - r, 0)], drop);
            for (int k = 0; k < 3; ++k)
                sum[k] += add[k] - drop[k];
        }
    }
}

// A box of radius `r` down the columns, a whole row of sums at a time.
void boxColumns(const QImage& from, QImage& to, int r, std::vector<std::uint32_t>& sums)
{
    const int w = from.width();
    const int h = from.height();
    const std::uint64_t inv = (std::uint64_t(1) << 32) / std::uint64_t(2 * r + 1);
    constexpr std::uint64_t half = std::uint64_t(1) << 31;
    const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(from.constScanLine(std::clamp(y, 0, h - 1))); };
    sums.assign(std::size_t(w) * 3, 0);
    std::uint32_t c[3];
    for (int j = -r; j <= r; ++j) {
        const QRgb* in = row(j);
        for (int x = 0; x < w; ++x) {
            unpack(in[x], c);
            for (int k = 0; k < 3; ++k)
                sums[std::size_t(x) * 3 + k] += c[k];
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        const QRgb* add = row(y + r + 1);
        const QRgb* drop = row(y - r);
        for (int x = 0; x < w; ++x) {
            std::uint32_t* s = &sums[std::size_t(x) * 3];
            out[x] = qRgb(int((s[0] * inv + half) >> 32), int((s[1] * inv + half) >> 32), int((s[2] * inv + half) >> 32));
            std::uint32_t a[3];
            std::uint32_t d[3];
            unpack(add[x], a);
            unpack(drop[x], d);
            for (int k = 0; k < 3; ++k)
                s[k] += a[k] - d[k];
        }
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
            for (int x = 0; x < w; ++x) {
                std::uint32_t* s = &sums[std::size_t(x / n) * 4];
                s[0] += qRed(in[x]);
                s[1] += qGreen(in[x]);
                s[2] += qBlue(in[x]);
                s[3] += 1;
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
    QImage scratch(image.size(), QImage::Format_RGB32);
    std::vector<std::uint32_t> sums;
    for (const int r : boxRadii(sigma)) {
        if (r <= 0)
            continue;
        boxRows(image, scratch, r);
        boxColumns(scratch, image, r, sums);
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
    Images images;
    for (const EffectScreen& screen : screens) {
        const auto photo = photos.find(screen.displayID);
        if (photo == photos.end())
            return unexpected(Error {ScreenPhotographer::Failure::screenNotListed});
        auto blurred = blur(photo->second, radiusPoints, screen.scale);
        if (!blurred)
            return unexpected(Error {blurred.error()});
        images.emplace(screen.displayID, std::move(blurred.value()));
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
