#include <gtest/gtest.h>

#include <QPainter>
#include <QPointer>

#include "cover/break_cover_blur_photo.h"
#include "intro/intro_blur.h"
#include "platform/window_level.h"

namespace quillet {
namespace {

QImage checkerboard(QSize size = {400, 240}, int square = 16)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < size.height(); y += square)
        for (int x = 0; x < size.width(); x += square)
            p.fillRect(x, y, square, square, ((x + y) / square) % 2 ? Qt::white : Qt::black);
    return image;
}

double luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

double meanLuminance(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += luminance(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

double laplacianVariance(const QImage& image)
{
    std::vector<double> values;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x)
            values.push_back(4 * luminance(image.pixel(x, y)) - luminance(image.pixel(x - 1, y))
                - luminance(image.pixel(x + 1, y)) - luminance(image.pixel(x, y - 1))
                - luminance(image.pixel(x, y + 1)));
    double mean = 0, square = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    for (double v : values)
        square += (v - mean) * (v - mean);
    return square / double(values.size());
}

QImage blurredCopy(const QImage& photo)
{
    auto made = BreakCoverBlurPhoto::blur(photo, IntroBlur::kRadius, 1);
    EXPECT_TRUE(bool(made));
    return made ? made.value().scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QImage();
}

TEST(IntroBlur, FullAmountWashesOutTheDetail)
{
    const QImage photo = checkerboard();
    const QImage blurred = blurredCopy(photo);
    const double sharp = laplacianVariance(IntroBlur::render(photo, blurred, 0, false));
    EXPECT_NEAR(sharp, laplacianVariance(photo), 1e-6);
    EXPECT_LT(laplacianVariance(IntroBlur::render(photo, blurred, 1, false)), 0.1 * sharp);
    // Halfway leaves a softened board; the mean stays that of the photo.
    const QImage half = IntroBlur::render(photo, blurred, 0.5, false);
    EXPECT_LT(laplacianVariance(half), 0.5 * sharp);
    EXPECT_NEAR(meanLuminance(half), meanLuminance(photo), 6);
}

TEST(IntroBlur, ReduceTransparencyDarkensByTheAmount)
{
    const QImage photo = checkerboard();
    const double lit = meanLuminance(photo);
    for (double amount : {0.0, 0.25, 0.6, 1.0})
        EXPECT_NEAR(meanLuminance(IntroBlur::render(photo, {}, amount, true)), (1 - amount) * lit, 2) << amount;
}

TEST(IntroBlur, OneWindowPerScreenBelowTheIntroAndNoneAfterIt)
{
    std::vector<QPointer<QWidget>> kept;
    {
        IntroBlur blur;
        blur.setAmount(0.5);
        blur.cover({{QRect(0, 0, 400, 240), checkerboard(), 1}, {QRect(400, 0, 200, 120), checkerboard({200, 120}), 1}},
            false);
        const auto windows = blur.windows();
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, 400, 240));
        EXPECT_EQ(windows[1]->geometry(), QRect(400, 0, 200, 120));
        for (QWidget* window : windows) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowRole(), QStringLiteral("quillet-intro-blur"));
            EXPECT_EQ(window->property(WindowLevel::kProperty).toInt(), 25);
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            kept.emplace_back(window);
        }
        // Covering again replaces the windows rather than adding to them.
        blur.cover({{QRect(0, 0, 400, 240), checkerboard(), 1}}, false);
        EXPECT_EQ(blur.windows().size(), 1u);
        EXPECT_EQ(blur.amount(), 0.5);
        EXPECT_TRUE(kept[0].isNull());
        kept.emplace_back(blur.windows()[0]);
    }
    for (const auto& window : kept)
        EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace quillet
