// The still red alert breathing on the cover: its levels over a breath, the
// picture it paints at the low and the high of a breath, and the still form
// and the empty surface that do not breathe.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

#include "tests/cover/counting_surface_support.h"
#include "cover/breathing_surface.h"
#include "effects/redalert/red_alert_surface.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// Checks the level as a plain function of seconds, without a surface or a schedule. The middle of
// a rise is 0.55 + 0.45 / 2 = 0.775. After 400 seconds a hundred whole breaths have passed, so the
// level is back at 0.55. Negative time holds the low level: if breaths ran backwards too, -3 would
// give 0.775.
TEST(BreathingLevels, RiseAndFallOverEachBreathEasedBothWays)
{
    struct Row {
        double seconds;
        double level;
    };
    // 4 s a breath: 0.55 up to 1.0 over 2 s, back over 2 s; eased, so the
    // middle of each way is halfway and its quarters are not.
    const Row rows[] = {
        {0, 0.55}, {1, 0.775}, {2, 1.0}, {3, 0.775}, {4, 0.55}, {6, 1.0}, {400.0, 0.55}, {-3, 0.55},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(BreathingSurface::level(row.seconds), row.level, 1e-6) << row.seconds;
    // A straight rise would reach 0.6625 after half a second and 0.8875 after one and a half.
    // Easing puts the level below the first and above the second.
    EXPECT_LT(BreathingSurface::level(0.5), 0.55 + 0.45 / 4) << "eases in";
    EXPECT_GT(BreathingSurface::level(1.5), 0.55 + 0.45 * 3 / 4) << "eases out";

    // The two levels are taken in order whichever is larger, and a breath is at least a second.
    LookTable swapped;
    swapped.knobs[LookKnob::redAlertBreathLow] = 0.9;
    swapped.knobs[LookKnob::redAlertBreathHigh] = 0.3;
    swapped.knobs[LookKnob::redAlertBreathSeconds] = 0.2;
    EXPECT_NEAR(BreathingSurface::level(0, swapped), 0.3, 1e-9);
    EXPECT_NEAR(BreathingSurface::level(0.5, swapped), 0.9, 1e-9);
    EXPECT_NEAR(BreathingSurface::level(1.0, swapped), 0.3, 1e-9);
}

class Breathing : public ::testing::Test {
protected:
    Breathing()
    {
        screen.place = OverlayPlace::withPill(400, 250);
        // The effect's clock began 30 seconds ago, which is seven and a half breaths. If the
        // breath followed that clock, a new surface would start at 1.0. The tests expect 0.55, so
        // the breath counts from the surface's making.
        clock.setStart(manual.clock()->date().plusSeconds(-30));
    }

    std::shared_ptr<BreathingSurface> make(bool still, bool withInner = true)
    {
        // Left empty when no inner picture is wanted, which is how a test gets the surface with
        // nothing in it.
        ScreenEffectScene::MakeSurface inner;
        if (withInner)
            inner = [this](const EffectScreen& s, EffectClock& c) -> std::shared_ptr<EffectSurface> {
                auto surface = RedAlertSurface::make(s, c, true, {manual.schedule(), manual.clock()});
                // A plain pointer that owns nothing. It shows that the maker was called, and it is
                // good only while the surface lives.
                red = surface.get();
                return surface;
            };
        return BreathingSurface::make(inner, screen, clock, still, {manual.schedule(), manual.clock()});
    }
    // The mean red of the picture, premultiplied.
    static double redOf(QWidget& view)
    {
        // Returns a sum over each fifth pixel in both directions, 80 x 50 samples at this size,
        // with alpha added to red. The number has no meaning alone: tests compare two results
        // taken at the same size.
        view.resize(400, 250);
        const QImage image = testing::renderWidget(view, Qt::transparent);
        double sum = 0;
        for (int y = 0; y < image.height(); y += 5)
            for (int x = 0; x < image.width(); x += 5)
                sum += qRed(image.pixel(x, y)) + qAlpha(image.pixel(x, y));
        return sum;
    }

    // Declared before the effect clock, which reads its date while being built. Members are
    // initialised in this order, so swapping them would read an unbuilt object.
    ManualSchedule manual {std::make_shared<ManualClock>(Duration::seconds(100))};
    EffectClock clock {manual.clock()->date()};
    EffectScreen screen;
    RedAlertSurface* red = nullptr;
};

TEST_F(Breathing, ThePictureBreathesFromItsMakingOn)
{
    auto surface = make(false);
    ASSERT_TRUE(surface->breathes());
    // Set before start is called, so the inner surface is built during the making.
    ASSERT_TRUE(red);
    EXPECT_EQ(surface->inner()->view()->parentWidget(), surface->view()) << "the inner view is its only child";
    EXPECT_NEAR(surface->opacity(), 0.55, 1e-9) << "starts at the low of a breath, before start";
    const double low = redOf(*surface->view());
    surface->start();
    manual.advanceSeconds(2);
    EXPECT_NEAR(surface->opacity(), 1.0, 0.02);
    const double high = redOf(*surface->view());
    // The low picture was taken at 0.55 and the high one near 1.0, so their ratio is the low level
    // itself.
    EXPECT_NEAR(low / high, 0.55, 0.05) << "the whole picture follows the breath";
    manual.advanceSeconds(2);
    EXPECT_NEAR(surface->opacity(), 0.55, 0.02);
    EXPECT_NEAR(redOf(*surface->view()) / high, 0.55, 0.05);

    surface->stop();
    // The breath stops at its low point. If it ran on, the second that follows would bring it to
    // 0.775.
    const double stopped = surface->opacity();
    manual.advanceSeconds(1);
    EXPECT_EQ(surface->opacity(), stopped) << "no breathing after stop";
}

TEST_F(Breathing, TheStillFormAndTheEmptySurfaceDoNotBreathe)
{
    auto still = make(true);
    EXPECT_FALSE(still->breathes());
    still->start();
    const double first = redOf(*still->view());
    manual.advanceSeconds(1);
    EXPECT_EQ(still->opacity(), 1);
    EXPECT_NEAR(redOf(*still->view()), first, first * 0.01);
    still->stop();

    auto empty = make(false, false);
    EXPECT_EQ(empty->inner(), nullptr);
    EXPECT_FALSE(empty->breathes());
    ASSERT_TRUE(empty->view());
    EXPECT_TRUE(empty->view()->children().isEmpty());
    empty->start();
    empty->leavingChanged();
    empty->stop();
    // Both surfaces share this schedule, so the stopped still form must have left nothing waiting
    // either.
    EXPECT_EQ(manual.waiting(), 0u) << "nothing scheduled for an empty surface";
}

TEST_F(Breathing, AnyOtherPictureFadesThroughItsView)
{
    auto counting = std::make_shared<testing::CountingSurface>();
    // The lambda holds its own share of the surface. The test keeps another, so it can read the
    // counters after the calls have passed through the wrapper.
    auto surface = BreathingSurface::make([counting](const EffectScreen&, EffectClock&) { return counting; }, screen,
        clock, false, {manual.schedule(), manual.clock()});
    surface->start();
    surface->leavingChanged();
    surface->stop();
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(counting->leavings, 1);
    EXPECT_EQ(counting->stops, 1);
    EXPECT_TRUE(counting->view()->graphicsEffect()) << "faded through an opacity effect";
}

} // namespace
} // namespace quillet
