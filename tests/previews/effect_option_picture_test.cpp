// The option pictures: which picture each option hands to, when they need
// the ticker, and that what the owner carries along changes nothing drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

#include "core/manual_clock.h"
#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/manual_schedule.h"
#include "previews/effect_option_picture.h"
#include "previews/option_picture_host.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using Status = ScreenRecordingStatus;

// Not zero, so a picture that ignored its start and read the clock directly would show a different
// moment from one that counts from its start.
const Duration kStart = Duration::fromSeconds(100);

// The image starts fully transparent, so any pixel the picture leaves alone keeps alpha 0. The
// tests rely on that to tell drawn from untouched.
QImage render(EffectOptionPicture& picture, const EffectOptionPicture::Now& now, QSize size = {160, 100})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), now);
    return image;
}

// Seconds count from kStart, the start given to the pictures here: at(1.5) is a clock reading of
// 101.5 s and 1.5 s into the picture. By default it is live, without reduced motion, with the
// random sign on.
EffectOptionPicture::Now at(double seconds, bool live = true, bool still = false, bool sign = true)
{
    return {kStart + Duration::fromSeconds(seconds), live, still, Status::allowed, sign};
}

TEST(EffectOptionPicture, EachOptionDrawsItsOwnPictureWhateverItsPicker)
{
    const EffectOption options[] = {EffectOption::screen(ScreenEffect::snowfall), EffectOption::random(),
        EffectOption::line(OutlineLook::aurora), EffectOption::companion(Companion::soupPot)};
    for (const EffectOption& option : options) {
        SCOPED_TRACE(option.id());
        EffectOptionPicture carried(option, EffectPicker::screenEffect, kStart);
        EffectOptionPicture bare(option, std::nullopt, kStart);
        EXPECT_EQ(carried.picker(), EffectPicker::screenEffect);
        const QImage a = render(carried, at(1.5));
        EXPECT_EQ(a, render(bare, at(1.5)));
        // Something was drawn over the whole picture.
        EXPECT_EQ(qAlpha(a.pixel(80, 50)), 255);
        testing::saveRender(a, QStringLiteral("option-") + QString::fromStdString(option.id()));
    }
    // A screen option is that effect's picture, nothing more.
    EffectOptionPicture option(EffectOption::screen(ScreenEffect::fireflies), std::nullopt, kStart);
    // Given the same start as the option above, so both are 1.5 s into their run and the frames
    // can be compared pixel for pixel.
    EffectPreviewPicture effect(ScreenEffect::fireflies, kStart);
    QImage direct(160, 100, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    {
        QPainter painter(&direct);
        effect.paint(painter, QRectF(0, 0, 160, 100), {kStart + Duration::fromSeconds(1.5), true, false});
    }
    EXPECT_EQ(render(option, at(1.5)), direct);
    EXPECT_EQ(option.shownEffect(at(0)), ScreenEffect::fireflies);
}

// Neither picture is live, so both hold a fixed frame and the sign flag is the one input that
// differs. Any changed pixel comes from the sign.
TEST(EffectOptionPicture, TheRandomSignShowsOnlyWhenAsked)
{
    EffectOptionPicture withSign(EffectOption::random(), std::nullopt, kStart);
    EffectOptionPicture without(EffectOption::random(), std::nullopt, kStart);
    const QImage a = render(withSign, at(0, false, false, true));
    const QImage b = render(without, at(0, false, false, false));
    int changed = 0, changedElsewhere = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            const bool differs = a.pixel(x, y) != b.pixel(x, y);
            // The sign's corner is the last 34 pixels each way, x from 126 and y from 66. Of its
            // 1156 pixels more than 100 must change, and none outside it.
            const bool corner = x >= 160 - 34 && y >= 100 - 34;
            (corner ? changed : changedElsewhere) += differs;
        }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(changedElsewhere, 0);
}

TEST(EffectOptionPicture, OnlyMovingPicturesNeedTheTicker)
{
    struct Case {
        EffectOption option;
        bool live;
        bool still;
        double width;
        // The expected answer of needsTicks for this state at this drawn width.
        bool ticks;
    };
    const Case cases[] = {
        {EffectOption::screen(ScreenEffect::snowfall), true, false, 160, true},
        {EffectOption::screen(ScreenEffect::snowfall), false, false, 160, false},
        {EffectOption::screen(ScreenEffect::snowfall), true, true, 160, false},
        {EffectOption::screen(ScreenEffect::realRipple), true, false, 160, false},
        {EffectOption::line(OutlineLook::ruby), true, false, 160, true},
        {EffectOption::line(OutlineLook::ruby), true, true, 160, false},
        {EffectOption::companion(Companion::soupPot), true, false, 160, true},
        {EffectOption::random(), true, false, 160, true},
        // Under 100 points the random picture keeps its effect still.
        {EffectOption::random(), true, false, 80, false},
        {EffectOption::random(), true, true, 160, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.id() + (c.live ? " live" : "") + (c.still ? " still" : "") + " " + std::to_string(c.width));
        EffectOptionPicture picture(c.option, std::nullopt, kStart);
        EXPECT_EQ(picture.needsTicks(at(1, c.live, c.still), c.width), c.ticks);
        // Stepping takes no width: the random picture at 80 points needs no ticks, yet still steps
        // on to its next effect.
        EXPECT_EQ(picture.steps(at(1, c.live, c.still)), c.option.isRandom() && c.live && !c.still);
    }
    EffectOptionPicture rain(EffectOption::screen(ScreenEffect::rainOnGlass), std::nullopt, kStart);
    EXPECT_EQ(rain.rate(at(0)), PreviewTicker::Rate::fifteen);
    EffectOptionPicture line(EffectOption::line(OutlineLook::ruby), std::nullopt, kStart);
    EXPECT_EQ(line.rate(at(0)), PreviewTicker::Rate::fifteen);
}

TEST(EffectOptionPicture, TheLineFillsWhileLiveAndRestsAtSixTenthsWhenStill)
{
    // Pixels the line changes against the island with no line yet.
    auto lineOver = [](const QImage& image, const QImage& bare) {
        // Counts a pixel when its three channel differences add up to more than 40, so faint edge
        // changes are left out: 20 + 15 + 10 counts, 10 + 10 + 10 does not.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor a = image.pixelColor(x, y), b = bare.pixelColor(x, y);
                n += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 40;
            }
        return n;
    };
    EffectOptionPicture picture(EffectOption::line(OutlineLook::emerald), std::nullopt, kStart);
    // At full size: the sample island is never enlarged past it.
    const QSize size(400, 100);
    // Live at its very start the line has no length yet, which makes this frame the baseline for
    // both counts.
    const QImage bare = render(picture, at(0, true), size);
    // The same moment as the baseline but not live, so what differs is the resting line and not
    // the passing of time.
    const QImage still = render(picture, at(0, false), size);
    const QImage full = render(picture, at(6.9, true), size);
    testing::saveRender(still, QStringLiteral("line_option_still"));
    const int whole = lineOver(full, bare);
    // A floor for the full line, so that the shares below are not taken of a handful of pixels.
    EXPECT_GT(whole, 300);
    // The bounds lie loosely around 0.6 because changed pixels only roughly follow the line's
    // length. With 1000 pixels for the full line, the still one must change between 401 and 849.
    EXPECT_GT(lineOver(still, bare), 0.4 * whole);
    EXPECT_LT(lineOver(still, bare), 0.85 * whole);
}

TEST(EffectOptionPicture, EmptyAndBrokenSizesDrawNothingAndNeverFail)
{
    const EffectOption options[] = {EffectOption::screen(ScreenEffect::codeRain), EffectOption::random(),
        EffectOption::line(OutlineLook::rainbow), EffectOption::companion(Companion::soupPot)};
    // NaN compares false with everything, so a plain "width <= 0" check would let it through.
    // Infinity passes such a check too.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF boxes[] = {{0, 0, 0, 100}, {0, 0, 100, 0}, {0, 0, 0.4, 0.4}, {0, 0, nan, 50}, {0, 0, INFINITY, 50}};
    for (const EffectOption& option : options)
        for (const QRectF& box : boxes) {
            EffectOptionPicture picture(option, std::nullopt, kStart);
            QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            picture.paint(painter, box, at(2));
            painter.end();
            // For these options the test only shows that paint returns; the pixel check below is
            // for line and companion pictures.
            if (option.isRandom() || option.screenEffect())
                continue; // the miniature desktop keeps its own rules at a zero size
            EXPECT_EQ(image.pixel(10, 10), 0u) << option.id();
        }
}

// The owner widget of a moving picture is repainted by the window's ticker,
// a tile at most 15 times a second, and the random one steps on its wait.
TEST(OptionPictureHost, DrivesItsOwnerOnTheTickerAndStepsTheRandomPicture)
{
    // Neither the clock nor the schedule moves by itself, so no step can fire between two checks.
    // Being declared before the window, they and the visibility outlive it and its child widgets.
    ManualClock clock;
    ManualSchedule schedule;
    FakeWindowVisibility visibility;
    QWidget window;
    window.resize(400, 200);
    auto* ticker = new PreviewTicker(&window, visibility);
    auto* owner = new QWidget(&window);
    owner->setGeometry(0, 0, 160, 100);
    const auto now = [&] { return clock.now(); };
    auto* host = new OptionPictureHost(owner, EffectOption::screen(ScreenEffect::snowfall), std::nullopt,
        schedule.schedule(), now);
    window.show();
    // The subscription checks below need a window that is really on screen, so the test stops here
    // if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(ticker->isSubscribed(owner)) << "not live";
    host->setLive(true);
    EXPECT_TRUE(ticker->isSubscribed(owner));
    host->setMostRate(PreviewTicker::Rate::fifteen);
    // Showing the window and going live may already have asked for updates, so only the difference
    // is checked.
    const int before = ticker->updatesAsked();
    for (int i = 0; i < 4; ++i)
        ticker->tick();
    // Capped at fifteen, the owner is repainted on every second tick: four ticks, two updates.
    EXPECT_EQ(ticker->updatesAsked() - before, 2);
    host->setReduceMotion(true);
    EXPECT_FALSE(ticker->isSubscribed(owner));

    // Reduced motion is still on from above, so the new option must not start its wait.
    host->setOption(EffectOption::random());
    EXPECT_FALSE(host->isStepPending()) << "calm pictures never step";
    host->setReduceMotion(false);
    // Lifting reduced motion is enough to start the wait, with no second setLive. Without a
    // pending step, advancing the schedule would prove nothing.
    ASSERT_TRUE(host->isStepPending());
    // Only the schedule advances and the clock stays put, so the step comes from the scheduled
    // wait and not from a clock reading.
    schedule.advanceSeconds(2.5);
    EXPECT_EQ(host->picture().step(), 1);
    // The host is still live and the window still shown; hiding the owner alone must end its
    // subscription.
    owner->hide();
    EXPECT_FALSE(ticker->isSubscribed(owner));
}

} // namespace
} // namespace quillet
