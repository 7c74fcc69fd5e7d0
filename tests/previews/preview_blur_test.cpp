// The pictures' blur: a Gaussian's spread and weight for small and large
// sigmas, nothing beyond the edges, and inputs it leaves alone.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "previews/preview_blur.h"

namespace quillet {
namespace {

// A dot, or a one-pixel line down the middle whose spread across is wide
// enough to measure in 8-bit steps at large sigmas.
QImage dot(int side, bool line = false)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (int y = line ? 0 : side / 2; y <= (line ? side - 1 : side / 2); ++y)
        image.setPixel(side / 2, y, qRgba(255, 255, 255, 255));
    return image;
}

struct Spread {
    double weight = 0; // summed alpha, 255ths
    double variance = 0; // along x, pixels²
};

// Of every row, or of one.
Spread spreadOf(const QImage& image, int row = -1)
{
    Spread s;
    double moment = 0;
    const int c = image.width() / 2;
    for (int y = row < 0 ? 0 : row; y < (row < 0 ? image.height() : row + 1); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(image.pixel(x, y)) / 255.0;
            s.weight += a;
            moment += a * (x - c) * (x - c);
        }
    s.variance = moment / s.weight;
    return s;
}

TEST(PreviewBlur, ThreeBoxesAddUpToTheGaussiansVariance)
{
    for (double sigma : {1.0, 1.2, 2.0, 3.0, 6.0, 14.5}) {
        double variance = 0;
        for (int w : PreviewBlur::boxes(sigma)) {
            EXPECT_EQ(w % 2, 1) << sigma;
            variance += (w * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.35) << sigma;
    }
}

TEST(PreviewBlur, ADotSpreadsAsTheGaussianOfItsSigma)
{
    for (double sigma : {0.4, 0.8, 1.5, 3.0}) {
        QImage image = dot(81);
        PreviewBlur::apply(image, sigma);
        const Spread s = spreadOf(image);
        EXPECT_NEAR(s.weight, 1, 0.12) << sigma;
        EXPECT_NEAR(std::sqrt(s.variance), sigma, 0.15 * sigma + 0.05) << sigma;
        // Round and premultiplied still.
        for (int d = 1; d < 6; ++d) {
            EXPECT_EQ(image.pixel(40 + d, 40), image.pixel(40 - d, 40)) << sigma << " " << d;
            EXPECT_NEAR(qAlpha(image.pixel(40, 40 + d)), qAlpha(image.pixel(40 + d, 40)), 1) << sigma << " " << d;
        }
        for (int y = 0; y < 81; ++y)
            for (int x = 0; x < 81; ++x) {
                const QRgb p = image.pixel(x, y);
                ASSERT_LE(qRed(p), qAlpha(p));
            }
    }
}

TEST(PreviewBlur, WideSigmasSpreadALineAsTheGaussianDoes)
{
    for (double sigma : {4.0, 6.0, 12.0}) {
        QImage image = dot(121, true);
        PreviewBlur::apply(image, sigma);
        // The middle row: the line's ends lose weight past the top and bottom.
        const Spread s = spreadOf(image, 60);
        EXPECT_NEAR(s.weight, 1, 0.05) << sigma;
        EXPECT_NEAR(std::sqrt(s.variance), sigma, 0.1 * sigma) << sigma;
    }
}

TEST(PreviewBlur, NothingLiesBeyondThePicturesEdges)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(0, 200, 0, 255));
    PreviewBlur::apply(image, 4);
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 255);
    EXPECT_EQ(qGreen(image.pixel(30, 20)), 200);
    // An edge pixel's centre lies half a pixel inside: it keeps the
    // Gaussian's share from there on, a corner that share squared.
    const double kept = 0.5 * (1 + std::erf(0.5 / 4 / std::sqrt(2.0)));
    EXPECT_NEAR(qAlpha(image.pixel(30, 0)), 255 * kept, 4);
    EXPECT_NEAR(qAlpha(image.pixel(0, 0)), 255 * kept * kept, 4);
}

TEST(PreviewBlur, LeavesOtherPicturesAndSigmasAlone)
{
    QImage alpha(9, 9, QImage::Format_Alpha8);
    alpha.fill(0);
    alpha.setPixel(4, 4, 255);
    const QImage alphaBefore = alpha;
    PreviewBlur::apply(alpha, 3);
    EXPECT_EQ(alpha, alphaBefore);
    for (double sigma : {0.0, -2.0, std::nan(""), 0.01}) {
        QImage image = dot(9);
        PreviewBlur::apply(image, sigma);
        EXPECT_EQ(image, dot(9)) << sigma;
    }
    QImage none;
    PreviewBlur::apply(none, 2);
    EXPECT_TRUE(none.isNull());
}

} // namespace
} // namespace quillet
