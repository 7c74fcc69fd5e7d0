/*
 * Checks IntroBlur from two sides. The first tests feed a checkerboard to the static render and
 * measure brightness and sharpness, or hand pictures straight to cover. The IntroBlurCover tests
 * go through on and off, where the blur photographs the screens itself, puts a window on each and
 * moves its amount over time. BlurRig supplies fake screens, a fake grabber and a clock that moves
 * when a test calls advance, so a rise or fall can be stopped at a chosen millisecond.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>

#include "cover/break_cover_blur_photo.h"
#include "intro/intro_blur.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/manual_schedule.h"
#include "platform/window_level.h"

namespace quillet {
namespace {

QImage checkerboard(QSize size = {400, 240}, int square = 16)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The parity of (x + y) / square picks the colour: (0, 0) gives 0, black; (16, 0) gives 1,
    // white; (16, 16) gives 2, black again.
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

// A measure of sharpness. Each inner pixel is weighed against its four neighbours: flat areas give
// 0 and hard edges give large values of either sign, so the variance drops as the picture is
// blurred. The outermost pixels lack a neighbour and are left out, so the image must be at least 3
// × 3 or the division is by zero.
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
    // The result is scaled to the photo's size so that both pictures share one pixel grid. If the
    // blur fails, the expectation reports it and a null image is returned instead of reading a
    // missing value.
    auto made = BreakCoverBlurPhoto::blur(photo, IntroBlur::kRadius, 1);
    EXPECT_TRUE(bool(made));
    return made ? made.value().scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QImage();
}

TEST(IntroBlur, FullAmountWashesOutTheDetail)
{
    const QImage photo = checkerboard();
    const QImage blurred = blurredCopy(photo);
    const double sharp = laplacianVariance(IntroBlur::render(photo, blurred, 0, false));
    // At amount 0 the blurred copy must leave no trace, hence the tiny tolerance.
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
    // No blurred copy is passed: with the last argument true, the photo is only darkened. The
    // board has 187 white squares out of 375, a mean near 127, so 0.25 should leave about 95 and
    // 0.6 about 51.
    for (double amount : {0.0, 0.25, 0.6, 1.0})
        EXPECT_NEAR(meanLuminance(IntroBlur::render(photo, {}, amount, true)), (1 - amount) * lit, 2) << amount;
}

TEST(IntroBlur, OneWindowPerScreenBelowTheIntroAndNoneAfterIt)
{
    // A QPointer turns null when its widget is destroyed, so the list shows later which windows
    // are really gone.
    std::vector<QPointer<QWidget>> kept;
    {
        IntroBlur blur;
        // Set before any window exists; the amount must still be 0.5 after both calls to cover.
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
        // No event loop runs in between, so the old window has to be deleted within cover itself,
        // not at some later turn.
        EXPECT_TRUE(kept[0].isNull());
        kept.emplace_back(blur.windows()[0]);
    }
    for (const auto& window : kept)
        EXPECT_TRUE(window.isNull());
}

// Wires an IntroBlur to fakes and keeps what the tests look at. The callbacks capture this, so a
// rig has to stay where it was built.
struct BlurRig {
    ManualSchedule manual;
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    std::vector<QWidget*> own;
    int shown = 0;
    // Declared last and so destroyed first, while the schedule, the own windows and the counter
    // its callbacks use still exist.
    std::unique_ptr<IntroBlur> blur;

    BlurRig()
    {
        // The last argument is the id by which the grabber's list and pictures below refer to the
        // screen; each picture has its screen's size.
        screens->set({FakeScreens::plain(0, 0, 400, 240, 1), FakeScreens::plain(400, 120, 200, 120, 2)});
        grabber->listed = {1, 2};
        grabber->pictures = {{1, checkerboard({400, 240})}, {2, checkerboard({200, 120})}};
        IntroBlur::Services services;
        services.screens = screens;
        services.grabber = grabber;
        services.schedule = manual.schedule();
        services.clock = manual.clock();
        services.ownWindows = [this] { return own; };
        services.shown = [this] { ++shown; };
        blur = std::make_unique<IntroBlur>(std::move(services));
    }
    void advance(int ms) { manual.advance(Duration::milliseconds(ms)); }
};

TEST(IntroBlurCover, RisesSmoothlyOverTheScreensInTheirOrder)
{
    BlurRig rig;
    rig.blur->on(4, false);
    // No time passes here, so the 1000 ms below count from the start of the rise.
    rig.advance(0);
    const auto windows = rig.blur->windows();
    ASSERT_EQ(windows.size(), 2u);
    // y up in the screen list, y down for the windows.
    EXPECT_EQ(windows[0]->geometry(), QRect(0, -240, 400, 240));
    // The second screen's top edge lies at 120 + 120 = 240 upwards, which is -240 downwards, level
    // with the first screen's.
    EXPECT_EQ(windows[1]->geometry(), QRect(400, -240, 200, 120));
    EXPECT_EQ(rig.shown, 1);
    // One second of four is s = 0.25, and the smooth curve s² × (3 − 2s) gives 0.0625 × 2.5 =
    // 0.15625, where a straight rise would give 0.25. Both meet at 0.5 halfway.
    rig.advance(1000);
    EXPECT_NEAR(rig.blur->amount(), 0.15625, 0.01);
    rig.advance(1000);
    EXPECT_NEAR(rig.blur->amount(), 0.5, 0.01);
    // Goes 100 ms past the end of the rise, where the amount must stop at exactly 1.
    rig.advance(2100);
    EXPECT_EQ(rig.blur->amount(), 1);
    EXPECT_FALSE(rig.blur->isMoving());
}

TEST(IntroBlurCover, NoDurationIsFullAtTheFirstStep)
{
    BlurRig rig;
    rig.blur->on(0, false);
    // No advance comes first: with no own windows to hide, on does all its work before it returns.
    EXPECT_EQ(rig.blur->amount(), 1);
    EXPECT_FALSE(rig.blur->isMoving());
}

TEST(IntroBlurCover, PhotosAreTakenWithOurWindowsOffTheScreens)
{
    BlurRig rig;
    QWidget ours;
    ours.setProperty(WindowLevel::kProperty, 27);
    ours.show();
    // A visible window of our own makes the blur wait before it photographs, so on returns with no
    // blur windows yet, though isCovering is already true.
    rig.own = {&ours};
    std::vector<bool> oursShownAtGrab;
    // Notes at the moment of each grab whether our window could be in the picture; two screens
    // give two entries.
    rig.grabber->onGrab = [&](std::uint32_t) { oursShownAtGrab.push_back(ours.isVisible()); };
    rig.blur->on(0.8, false);
    EXPECT_TRUE(rig.blur->windows().empty());
    EXPECT_TRUE(rig.blur->isCovering());
    rig.advance(100);
    EXPECT_EQ(oursShownAtGrab, (std::vector<bool> {false, false}));
    EXPECT_TRUE(ours.isVisible());
    EXPECT_EQ(rig.blur->windows().size(), 2u);
    // The rise begins once the windows are up.
    EXPECT_LT(rig.blur->amount(), 0.1);
}

TEST(IntroBlurCover, OffTakesTheWindowsAwayAndAnOnAfterItReusesThePhotos)
{
    BlurRig rig;
    rig.blur->on(0, false);
    std::vector<QPointer<QWidget>> first;
    for (QWidget* window : rig.blur->windows())
        first.emplace_back(window);
    rig.blur->off(0.3);
    // Longer than the fall of 300 ms, so the windows must be gone, not just faint.
    rig.advance(400);
    EXPECT_TRUE(rig.blur->windows().empty());
    for (const auto& window : first)
        EXPECT_TRUE(window.isNull());
    // A screen change after the fall must not bring the windows back.
    rig.blur->screensChanged();
    EXPECT_TRUE(rig.blur->windows().empty());
    // Up again: our own intro stands on the screens now, so no new photo.
    rig.blur->on(0.8, false);
    rig.advance(0);
    EXPECT_EQ(rig.blur->windows().size(), 2u);
    // Still the two grabs of the first on, one per screen; photographs counts that round as one.
    EXPECT_EQ(rig.grabber->grabs, 2);
    EXPECT_EQ(rig.blur->photographs(), 1);
}

TEST(IntroBlurCover, AnOnWithinTheFallKeepsTheWindowsAndRisesFromThere)
{
    BlurRig rig;
    rig.blur->on(0, false);
    const auto windows = rig.blur->windows();
    rig.blur->off(0.3);
    // Half of the 300 ms fall. The bounds are wide because the point is to be clearly between the
    // ends.
    rig.advance(150);
    const double reached = rig.blur->amount();
    EXPECT_GT(reached, 0.2);
    EXPECT_LT(reached, 0.8);
    rig.blur->on(0.8, false);
    rig.advance(33);
    // The same pointers as before, so the windows were kept and not rebuilt.
    EXPECT_EQ(rig.blur->windows(), windows);
    // A rise that began again at 0 would fall below the reached amount here.
    EXPECT_GE(rig.blur->amount(), reached);
    rig.advance(1000);
    EXPECT_EQ(rig.blur->amount(), 1);
    EXPECT_EQ(rig.blur->windows(), windows);
}

TEST(IntroBlurCover, ScreenChangesRebuildOnlyWhenFramesChangeAndKeepThePhotosOfKeptScreens)
{
    BlurRig rig;
    rig.blur->on(4, false);
    rig.advance(2000);
    const auto windows = rig.blur->windows();
    // Nothing about the screens has changed, so neither windows nor photos may be made anew.
    rig.blur->screensChanged();
    EXPECT_EQ(rig.blur->windows(), windows);
    EXPECT_EQ(rig.grabber->grabs, 2);

    // Halfway through the four seconds; the rebuilt window has to take over at this amount.
    const double amount = rig.blur->amount();
    rig.screens->set({FakeScreens::plain(0, 0, 400, 240, 1)});
    rig.blur->screensChanged();
    rig.advance(0);
    ASSERT_EQ(rig.blur->windows().size(), 1u);
    EXPECT_EQ(rig.blur->windows()[0]->geometry(), QRect(0, -240, 400, 240));
    EXPECT_NEAR(rig.blur->amount(), amount, 0.01);
    EXPECT_EQ(rig.grabber->grabs, 2);
    // The rise goes on to the full amount.
    rig.advance(2100);
    // 2000 + 2100 ms is past the four seconds of the first on, so the rebuild did not start the
    // rise over.
    EXPECT_EQ(rig.blur->amount(), 1);

    // A screen whose frame changed is photographed anew, the other is not.
    rig.screens->set({FakeScreens::plain(0, 0, 400, 240, 1), FakeScreens::plain(400, 0, 200, 120, 2)});
    rig.blur->screensChanged();
    rig.advance(0);
    EXPECT_EQ(rig.blur->windows().size(), 2u);
    // Two earlier grabs and one more: screen 2 comes back at y 0 instead of 120, while screen 1
    // keeps its photo.
    EXPECT_EQ(rig.grabber->grabs, 3);
}

TEST(IntroBlurCover, ABlurGoneOrGivenUpBeforeItsPhotosArriveShowsNothing)
{
    QWidget ours;
    ours.show();
    {
        BlurRig rig;
        // With our window visible the photos wait for the clock, so the off below arrives while
        // they are still pending.
        rig.own = {&ours};
        rig.blur->on(4, false);
        rig.blur->off(0.8);
        rig.advance(200);
        EXPECT_TRUE(rig.blur->windows().empty());
        EXPECT_FALSE(rig.blur->isCovering());
    }
    BlurRig rig;
    rig.own = {&ours};
    rig.blur->on(4, false);
    // The rig's schedule outlives the blur, so advance may still run work queued for an object
    // that is gone; that work must do nothing.
    rig.blur.reset();
    rig.advance(200);
    // There is no blur left to ask for its windows, so the search goes through the application's
    // top-level widgets by role.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->windowRole(), QStringLiteral("quillet-intro-blur"));
}

TEST(IntroBlurCover, StepsAsideWithoutLosingItsWindows)
{
    BlurRig rig;
    rig.blur->on(0, false);
    rig.blur->setStepsAside(true);
    // Stepping aside hides the windows but keeps them in the list, ready to be shown again.
    ASSERT_EQ(rig.blur->windows().size(), 2u);
    for (QWidget* window : rig.blur->windows())
        EXPECT_FALSE(window->isVisible());
    rig.blur->setStepsAside(false);
    for (QWidget* window : rig.blur->windows())
        EXPECT_TRUE(window->isVisible());
    // Once when on put the windows up and once when they came back.
    EXPECT_EQ(rig.shown, 2);
}

} // namespace
} // namespace quillet
