// The effect pictures drawn offscreen: the small desktop's regions, the
// times they show, zero sizes and the fixed-frame cache.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "core/enum_names.h"
#include "previews/effect_preview_picture.h"
#include "previews/mini_desktop.h"
#include "previews/preview_frame_cache.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::canvas;
constexpr auto mean = testing::meanColour;

void expectNear(const QColor& c, int r, int g, int b, int tolerance)
{
    EXPECT_NEAR(c.red(), r, tolerance);
    EXPECT_NEAR(c.green(), g, tolerance);
    EXPECT_NEAR(c.blue(), b, tolerance);
}

// Share of pixels that differ between two renders of one size.
double changedShare(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return double(changed) / (a.width() * a.height());
}

QImage render(const EffectPreviewPicture& picture, const EffectPreviewPicture::Now& now, QSizeF size = {160, 100})
{
    QImage image = canvas(size);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), size), now);
    return image;
}

TEST(MiniDesktop, ItsRegionsAtATenthOfTheSampleScreen)
{
    QImage image = canvas({151.2, 98.2});
    {
        QPainter painter(&image);
        MiniDesktop().paint(painter, QRectF(0, 0, 151.2, 98.2));
    }
    testing::saveRender(image, QStringLiteral("mini_desktop"));
    // The wallpaper's top, left of every window.
    expectNear(mean(image, QRect(1, 0, 6, 1)), 64, 115, 173, 3);
    // The front window: white at 0.92 over the gradient around y = 40.
    const QColor front = mean(image, QRect(44, 38, 4, 4));
    EXPECT_GT(front.red(), 225);
    EXPECT_GT(front.blue(), 230);
    EXPECT_LT(front.red(), 250);
    // The back window's right part, dark grey.
    expectNear(mean(image, QRect(130, 60, 4, 4)), 31, 31, 36, 3);
    // The notch box, black.
    expectNear(mean(image, QRect(70, 0, 10, 2)), 0, 0, 0, 1);
}

TEST(MiniDesktop, TheRainCropShowsTheTopLeftCornerWithoutTheNotch)
{
    QImage image = canvas({160, 100});
    {
        QPainter painter(&image);
        MiniDesktop {MiniDesktop::kRainCrop, true}.paint(painter, QRectF(0, 0, 160, 100));
    }
    int black = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 40; x < 120; ++x)
            black += qGray(image.pixel(x, y)) < 20;
    EXPECT_EQ(black, 0);
    // The front window starts at (88, 112) sample points, scaled 160/483.84.
    const double s = 160 / 483.84;
    EXPECT_LT(qGray(image.pixel(int(88 * s) - 3, int(112 * s) + 10)), 160);
    EXPECT_GT(qGray(image.pixel(int(88 * s) + 5, int(112 * s) + 10)), 220);
}

TEST(EffectPreviewPicture, ZeroAndTinySizesDrawNothingAndReturnAtOnce)
{
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {0.4, 0.4}, {-5, 20}, {std::nan(""), 10}, {1e12, 50}};
    for (const auto& [effect, name] : EnumNames<ScreenEffect>::cases) {
        const EffectPreviewPicture picture(effect, Duration::zero());
        for (const QSizeF size : sizes) {
            QImage image = canvas({8, 8});
            PreviewFrameCache cache;
            QElapsedTimer timer;
            timer.start();
            {
                QPainter painter(&image);
                picture.paint(painter, QRectF(QPointF(0, 0), size), {Duration::seconds(3), true, false}, &cache);
                picture.paint(painter, QRectF(QPointF(0, 0), size), {Duration::seconds(3), false, false}, &cache);
            }
            EXPECT_LT(timer.elapsed(), 100) << name;
            EXPECT_EQ(image, canvas({8, 8})) << name << " " << size.width() << "x" << size.height();
            EXPECT_EQ(cache.count(), 0u);
        }
    }
}

TEST(EffectPreviewPicture, MovesOnlyWhenLiveWithoutReduceMotion)
{
    struct Case {
        ScreenEffect effect;
        bool live, reduceMotion, moves;
    };
    const Case cases[] = {
        {ScreenEffect::snowfall, true, false, true},
        {ScreenEffect::snowfall, false, false, false},
        {ScreenEffect::snowfall, true, true, false},
        // Always the same frame.
        {ScreenEffect::realRipple, true, false, false},
        {ScreenEffect::wildfire, true, false, false},
    };
    for (const Case& c : cases) {
        const EffectPreviewPicture picture(c.effect, Duration::zero());
        const QImage first = render(picture, {Duration::seconds(1), c.live, c.reduceMotion});
        const QImage later = render(picture, {Duration::milliseconds(2500), c.live, c.reduceMotion});
        EXPECT_EQ(picture.moves({Duration::zero(), c.live, c.reduceMotion}), c.moves) << toString(c.effect);
        // Falling flakes are small: a few hundred pixels of a tile change.
        if (c.moves)
            EXPECT_GT(changedShare(first, later), 0.01) << toString(c.effect);
        else
            EXPECT_EQ(first, later) << toString(c.effect);
    }
}

TEST(EffectPreviewPicture, TwoPicturesOfOneEffectRunClocksOfTheirOwn)
{
    const EffectPreviewPicture first(ScreenEffect::fireflies, Duration::seconds(10));
    const EffectPreviewPicture second(ScreenEffect::fireflies, Duration::seconds(11));
    const EffectPreviewPicture::Now now {Duration::seconds(14), true, false};
    EXPECT_DOUBLE_EQ(first.moment(now).seconds - second.moment(now).seconds, 1);
    EXPECT_DOUBLE_EQ(first.moment(now).seconds, 44);
    // Fixed, it shows its fixed time; live again, it goes on from its start.
    EXPECT_DOUBLE_EQ(first.moment({Duration::seconds(14), false, false}).seconds, 46);
    EXPECT_DOUBLE_EQ(first.moment({Duration::seconds(20), true, false}).seconds, 50);
    // A reading from before the start is time zero.
    EXPECT_DOUBLE_EQ(first.moment({Duration::seconds(2), true, false}).seconds, 40);
    // The real ripple is its frame at 5 s even when live or still.
    const EffectPreviewPicture real(ScreenEffect::realRipple, Duration::zero());
    EXPECT_DOUBLE_EQ(real.moment({Duration::seconds(9), true, true}).seconds, 5);
    EXPECT_FALSE(real.moment({Duration::seconds(9), true, true}).stillForm);
}

TEST(EffectPreviewPicture, AFixedFrameIsDrawnOncePerDeviceSize)
{
    const EffectPreviewPicture picture(ScreenEffect::codeRain, Duration::zero());
    PreviewFrameCache cache;
    const auto paintAt = [&](qreal dpr, Duration at) {
        QImage image = canvas({160, 100}, dpr);
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, 160, 100), {at, false, false}, &cache);
        return image;
    };
    const QImage one = paintAt(1, Duration::seconds(1));
    const QImage again = paintAt(1, Duration::seconds(7));
    EXPECT_EQ(one, again);
    EXPECT_EQ(cache.draws(), 1);
    const QImage doubled = paintAt(2, Duration::seconds(1));
    EXPECT_EQ(cache.draws(), 2);
    EXPECT_EQ(doubled.size(), QSize(320, 200));
    // The cached copy is what a direct draw gives.
    EXPECT_EQ(one, render(picture, {Duration::seconds(1), false, false}));
    testing::saveRender(doubled, QStringLiteral("code_rain_fixed_2x"));
}

TEST(EffectPreviewPicture, EachEffectDrawsItsOwnPictureOverTheDesktop)
{
    // Red alert over the desktop leans red; snowfall does not.
    const auto redShare = [](ScreenEffect effect) {
        const QImage image = render(EffectPreviewPicture(effect, Duration::zero()), {Duration::zero(), false, false});
        const QColor c = mean(image, image.rect());
        return double(c.red()) / (c.red() + c.green() + c.blue());
    };
    EXPECT_GT(redShare(ScreenEffect::redAlert), redShare(ScreenEffect::snowfall) + 0.1);
    const QImage dimmed = render(EffectPreviewPicture(ScreenEffect::redAlert, Duration::zero()), {Duration::zero(), true, true});
    testing::saveRender(dimmed, QStringLiteral("red_alert_still"));
}

} // namespace
} // namespace quillet
