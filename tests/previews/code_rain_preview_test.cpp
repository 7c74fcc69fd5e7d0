// The code rain miniature drawn offscreen: green glyphs in its colours, the
// veil, the same frame for the same moment, nothing for sizes it cannot draw,
// and stamps of exact colour and opacity.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

#include "previews/code_rain_glyph_masks.h"
#include "previews/code_rain_preview.h"
#include "previews/effect_preview_picture.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::canvas;

QImage rain(double seconds, QSizeF size = {160, 100}, qreal dpr = 1)
{
    QImage image = canvas(size, dpr, Qt::black);
    QPainter painter(&image);
    CodeRainPreview::paint(painter, QRectF(QPointF(0, 0), size), {seconds, false, std::nullopt});
    return image;
}

struct Ink {
    int pixels = 0;
    double red = 0, green = 0, blue = 0; // means over the inked pixels
};

// Pixels clearly brighter than the veil over black.
Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 48)
                continue;
            ++ink.pixels;
            ink.red += qRed(p);
            ink.green += qGreen(p);
            ink.blue += qBlue(p);
        }
    if (ink.pixels) {
        ink.red /= ink.pixels;
        ink.green /= ink.pixels;
        ink.blue /= ink.pixels;
    }
    return ink;
}

TEST(CodeRainPreview, GlyphsFallInTheRainsGreen)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = rain(16, {160, 100}, dpr);
        const Ink ink = inkOf(image);
        const int all = image.width() * image.height();
        EXPECT_GT(ink.pixels, all / 50) << dpr;
        EXPECT_LT(ink.pixels, all / 2) << dpr;
        EXPECT_GT(ink.green, 2 * ink.red) << dpr;
        EXPECT_GT(ink.green, 2 * ink.blue) << dpr;
    }
    testing::saveRender(rain(16), QStringLiteral("code_rain_preview"));
    testing::saveRender(rain(16, {160, 100}, 2), QStringLiteral("code_rain_preview_2x"));
    // Over the small desktop, as a tile shows it.
    QImage tile = canvas({240, 150});
    {
        QPainter painter(&tile);
        EffectPreviewPicture(ScreenEffect::codeRain, Duration::zero())
            .paint(painter, QRectF(0, 0, 240, 150), {Duration::seconds(6), true, false});
    }
    testing::saveRender(tile, QStringLiteral("code_rain_tile"));
    EXPECT_GT(inkOf(tile).green, inkOf(canvas({240, 150}, 1, Qt::black)).green);
}

TEST(CodeRainPreview, TheVeilDeepensOverItsFirstSeconds)
{
    QImage early = canvas({40, 40}, 1, Qt::white);
    QImage late = canvas({40, 40}, 1, Qt::white);
    {
        QPainter a(&early);
        CodeRainGlyphMasks none(CodeRainFonts {"/nonexistent/kana.ttf", "/nonexistent/mono.ttf", false});
        CodeRainPreview::paint(a, QRectF(0, 0, 40, 40), {1, false, std::nullopt}, none);
        QPainter b(&late);
        CodeRainPreview::paint(b, QRectF(0, 0, 40, 40), {16, false, std::nullopt}, none);
    }
    // 0.45 of the veil's dark green over white once it has eased in.
    const QRgb p = late.pixel(20, 20);
    EXPECT_NEAR(qRed(p), 255 * 0.55 + 0.45 * 2, 2);
    EXPECT_NEAR(qGreen(p), 255 * 0.55 + 0.45 * 9, 2);
    EXPECT_GT(qGray(early.pixel(20, 20)), qGray(p) + 60);
}

TEST(CodeRainPreview, OneMomentIsOneFrameAndTheGlyphsChangeEachLap)
{
    const QImage once = rain(16);
    EXPECT_EQ(once, rain(16));
    // 2.2 s later the streaks have moved on and every glyph changed.
    const QImage later = rain(18.2);
    int changed = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            changed += once.pixel(x, y) != later.pixel(x, y);
    EXPECT_GT(changed, once.width() * once.height() / 20);
}

TEST(CodeRainPreview, SizesItCannotDrawLeaveThePictureAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-5, 20}, {std::nan(""), 10}, {10, inf}, {1e9, 1e9}};
    for (const QSizeF size : sizes) {
        QImage image = canvas({8, 8});
        {
            QPainter painter(&image);
            CodeRainPreview::paint(painter, QRectF(QPointF(0, 0), size), {16, false, std::nullopt});
        }
        EXPECT_EQ(image, canvas({8, 8})) << size.width() << "x" << size.height();
    }
    // Half a point on a dense screen is a device pixel: drawn.
    QImage dense = canvas({1, 1}, 2);
    {
        QPainter painter(&dense);
        CodeRainPreview::paint(painter, QRectF(0, 0, 0.5, 0.5), {16, false, std::nullopt});
    }
    EXPECT_NE(dense, canvas({1, 1}, 2));
}

TEST(CodeRainPreview, AStampIsItsColourAtItsOpacity)
{
    QImage mask(3, 3, QImage::Format_Alpha8);
    mask.fill(255);
    QImage clear = canvas({4, 4});
    CodeRainPreview::stamp(clear, mask, 2, 2, 0, 1, 0.2, 0.5);
    EXPECT_EQ(clear.pixel(2, 2), qRgba(0, 128, 26, 128));
    EXPECT_EQ(clear.pixel(3, 3), qRgba(0, 128, 26, 128));
    EXPECT_EQ(clear.pixel(1, 1), 0u);
    QImage black = canvas({4, 4}, 1, Qt::black);
    CodeRainPreview::stamp(black, mask, -1, -1, 1, 1, 1, 1);
    EXPECT_EQ(black.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(black.pixel(2, 2), qRgba(0, 0, 0, 255));
    // Half a mask's coverage at half opacity is a quarter.
    mask.fill(128);
    QImage quarter = canvas({4, 4});
    CodeRainPreview::stamp(quarter, mask, 0, 0, 1, 1, 1, 0.5);
    EXPECT_EQ(qAlpha(quarter.pixel(0, 0)), 64);
}

} // namespace
} // namespace quillet
