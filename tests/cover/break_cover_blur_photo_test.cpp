/*
 * Blurs generated pictures whose right answer is known beforehand and measures the result: mean
 * colour, smoothness, size, spread and typed failures. The checkerboard supplies hard edges with a
 * known mean, and stats() turns a picture into the numbers that are compared before and after.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

#include "cover/break_cover_blur_photo.h"

namespace quillet {
namespace {

// A hard-edged checkerboard of two colours whose mean is known.
QImage checkerboard(int width, int height, int cell)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The square at the top left has an even sum and takes the second colour, after which the
    // colours alternate both ways.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / cell + y / cell) % 2) ? qRgb(220, 40, 90) : qRgb(20, 160, 30));
    return image;
}

struct Stats {
    double mean[3] {};
    // Mean squared difference between neighbours across: the local variance.
    double neighbourSquare = 0;
};

// Averages each channel over all the pixels, but the squared red steps over horizontal pairs,
// which are one fewer per row. The picture must be at least two pixels wide, or there is no pair
// to divide by.
Stats stats(const QImage& image)
{
    Stats s;
    double n = 0;
    double pairs = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            s.mean[0] += qRed(p);
            s.mean[1] += qGreen(p);
            s.mean[2] += qBlue(p);
            n += 1;
            if (x + 1 < image.width()) {
                const QRgb q = image.pixel(x + 1, y);
                const double d = qRed(p) - qRed(q);
                s.neighbourSquare += d * d;
                pairs += 1;
            }
        }
    for (double& m : s.mean)
        m /= n;
    s.neighbourSquare /= pairs;
    return s;
}

TEST(BreakCoverBlurPhoto, BlursAQuarterSizeCopySmoothlyAndKeepsTheMeanColour)
{
    // Each row holds 40 squares, 20 of either colour, so the mean is 120, 100, 60 even though the
    // last row of squares is cut in half.
    const QImage photo = checkerboard(640, 360, 16);
    const auto blurred = BreakCoverBlurPhoto::blur(photo, 28, 1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), QSize(160, 90));
    EXPECT_EQ(blurred->format(), QImage::Format_RGB32);

    const Stats before = stats(photo);
    const Stats after = stats(*blurred);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(after.mean[c], before.mean[c], 1.5) << c;
    // Before the blur, 39 of the 639 pairs in a row step by 200, a mean square of about 2441. The
    // blur must bring that below about 2.4, or steps of roughly 1.6.
    EXPECT_LT(after.neighbourSquare, before.neighbourSquare / 1000);
    EXPECT_NEAR(qRed(blurred->pixel(80, 45)), before.mean[0], 6);
}

TEST(BreakCoverBlurPhoto, EdgesAreClampedNotDarkened)
{
    // Neither side divides by four: 333 / 4 = 83.25 becomes 84 and 187 / 4 = 46.75 becomes 47. On
    // a flat picture, mixing in anything from beyond the edge would change the colour, so the
    // match is exact.
    QImage flat(333, 187, QImage::Format_RGB32);
    flat.fill(qRgb(200, 120, 60));
    const auto blurred = BreakCoverBlurPhoto::blur(flat, 28, 2);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), QSize(84, 47)) << "a partial block still makes a pixel";
    for (int y = 0; y < blurred->height(); ++y)
        for (int x = 0; x < blurred->width(); ++x)
            ASSERT_EQ(blurred->pixel(x, y), qRgb(200, 120, 60)) << x << "," << y;
}

TEST(BreakCoverBlurPhoto, TheGaussianSpreadsAPointBySigma)
{
    // The weighted mean of the squared distance from the point is the variance, and its root
    // should be sigma. At 14 the peak is only about 7 of 255, so rounding to whole levels cuts off
    // the tails; the margin grows with sigma to allow for that.
    for (const double sigma : {3.0, 7.0, 14.0}) {
        // The point sits 100 pixels from both ends, about seven sigmas at the widest setting, so
        // edge clamping doesn't affect the measurement.
        QImage image(201, 1, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        image.setPixel(100, 0, qRgb(255, 255, 255));
        // One row: the column passes see the same row above and below.
        BreakCoverBlurPhoto::gaussian(image, sigma);
        double sum = 0;
        double second = 0;
        for (int x = 0; x < image.width(); ++x) {
            const double v = qRed(image.pixel(x, 0));
            sum += v;
            second += v * (x - 100) * (x - 100);
        }
        ASSERT_GT(sum, 0);
        EXPECT_NEAR(std::sqrt(second / sum), sigma, 0.15 * sigma + 0.6) << sigma;
    }
}

TEST(BreakCoverBlurPhoto, NoRadiusGivesThePhotoItself)
{
    // With radius 0 the picture comes back at its full 64 by 32, not as a quarter-size copy.
    const QImage photo = checkerboard(64, 32, 4);
    const auto same = BreakCoverBlurPhoto::blur(photo, 0, 2);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, photo);
}

TEST(BreakCoverBlurPhoto, FailuresAreTyped)
{
    const auto none = BreakCoverBlurPhoto::blur(QImage(), 28, 1);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), BreakCoverBlurPhoto::Failure::blurFailed);
    EXPECT_EQ(BreakCoverBlurPhoto::describe(none.error()), "the blur could not be made");
    EXPECT_EQ(BreakCoverBlurPhoto::describe(BreakCoverBlurPhoto::Failure::noPhoto),
        "no photo of the screen was asked for");

    EffectScreen left;
    left.displayID = 1;
    EffectScreen right;
    right.displayID = 2;
    right.scale = 2;
    const ScreenPhotographer::Photos photos {{1, checkerboard(64, 64, 8)}};
    // One screen without a photo fails the whole call, so a caller never gets a map that lacks one
    // of the screens it asked for.
    const auto missing = BreakCoverBlurPhoto::fromPhotos(photos, {left, right}, 28);
    ASSERT_FALSE(missing);
    EXPECT_EQ(BreakCoverBlurPhoto::Error(ScreenPhotographer::Failure::screenNotListed), missing.error());

    // Photos are looked up by display ID, and the result uses the same key. A side of 64 / 4 gives
    // 16.
    const auto one = BreakCoverBlurPhoto::fromPhotos(photos, {left}, 28);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->count(1), 1u);
    EXPECT_EQ(one->at(1).size(), QSize(16, 16));
}

TEST(BreakCoverBlurPhoto, TakesPhotosInAnyFormat)
{
    // The input has an alpha channel here, while the other photos in these tests are plain RGB32.
    QImage photo = checkerboard(100, 60, 10).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto blurred = BreakCoverBlurPhoto::blur(photo, 7, 1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), QSize(25, 15));
}

} // namespace
} // namespace quillet
