/*
 * Renders the drawn ripple at chosen seconds of a hand-moved clock and measures the pixels against
 * the radii and strengths that DrawnRipple computes. The fixture prepares the GPU, the pipeline
 * and the screen; a case then makes a view, shows it, asks for frames and hides it. Other cases
 * count frames, pending timers and log lines to check when the view draws and when it rests. The
 * last test runs all of the fixture's cases in a child process with its own display.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/drawn_ripple.h"
#include "effects/drawnripple/drawn_ripple_view.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/hosted_surface.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/effects/gl_test_support.h"
#include "tests/effects/surface_rig_support.h"
#include "tests/support/renders.h"
#include "tests/support/wait_for.h"

// The drawn ripple's view drawn by llvmpipe under the test's own Xvfb: where
// its rings lie about the island, how the still form stands, and when the
// view draws at all.

namespace quillet {
namespace {

#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

const auto lightAt = testing::drawableLight;

// The light of the brightest pixel.
double brightest(const QImage& image)
{
    // Starts from 0, which is therefore also the answer for an image without pixels.
    double most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, lightAt(image, x, y));
    return most;
}

// Mean light at each whole radius from `centre`, in a sector of directions
// around `angle` (radians, y down); -1 where the sector leaves the image.
std::vector<double> radialProfile(const QImage& image, QPointF centre, double angle, int most)
{
    // Index r of the result is the radius r in drawable pixels, which lets the cases look up a
    // ring by its own radius.
    return testing::radialProfile(image, centre, angle, most, 0.15, lightAt);
}

using testing::peakNear;

void saveOverDark(const QImage& drawable, const QString& name)
{
    // The backdrop is for the saved picture only; the cases measure the bare drawable.
    testing::saveRenderOver(drawable, QColor(20, 28, 40), name);
}

// A case runs only in the child on the private display, with its GPU made there.
class DrawnRippleOnDisplay : public ::testing::Test, protected testing::SurfaceRig {
protected:
    void SetUp() override
    {
        // Has to come before prepare(), which needs the private display. A skip in SetUp also
        // keeps gtest from running the case's body.
        ON_DISPLAY_ONLY();
        prepare(ShaderLibrary::standard(), 2, &DrawnRippleView::makePipeline);
    }
    std::unique_ptr<DrawnRippleView> make(bool still)
    {
        // The GPU is dereferenced here, so the cases that call make() first assert that gpu and
        // pipeline are there.
        return DrawnRippleView::make(*gpu, pipeline, screen, *clock, still, timing());
    }
    QImage frameAt(DrawnRippleView& view, double seconds) { return SurfaceRig::frameAt(view.surface(), seconds); }
    QPointF notch(DrawnRippleView& view) const
    {
        // The place is in points and the image in pixels, so both coordinates are scaled before
        // they serve as the centre of a profile.
        const double p = view.surface().pixelsPerPoint();
        return {screen.place.notchX * p, screen.place.notchY * p};
    }
};

TEST_F(DrawnRippleOnDisplay, RingsLieAtTheirRadiiAroundTheIsland)
{
    ASSERT_TRUE(gpu && pipeline);
    auto view = make(false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->surface().name(), "Drawn ripple");
    EXPECT_EQ(view->surface().size(), QSize(320, 240));
    view->show();
    ASSERT_TRUE(view->isDrawing());

    const QImage image = frameAt(*view, 3);
    saveOverDark(image, QStringLiteral("drawn_ripple_at_3"));
    const double p = view->surface().pixelsPerPoint();
    // The expected radii come from the same 3 seconds as the frame. They are in points, and p
    // turns them into pixels.
    const auto rings = DrawnRipple::rings(0, false, 3, DrawnRipple::size(screen.place));
    // Ring 1 (age 0.2) and ring 0 (age 0.4) lie on the screen at t = 3 s.
    const double inner = rings[1] * p;
    const double outer = rings[0] * p;
    // Keeps ring 1 and the search of 20 pixels around it inside the 300 radii sampled below.
    ASSERT_LT(inner, 200);
    const QPointF centre = notch(*view);
    // The same radius below, to the left and to the right of the island: the rings are round about it.
    for (double angle : {std::numbers::pi / 2, std::numbers::pi / 4, 3 * std::numbers::pi / 4}) {
        SCOPED_TRACE(angle);
        // With y pointing down, pi / 2 looks straight below the island, pi / 4 down to the right
        // and 3 pi / 4 down to the left.
        const auto profile = radialProfile(image, centre, angle, 300);
        EXPECT_NEAR(peakNear(profile, inner, 20), inner, 2);
        // Brighter on the crest than half-way between the rings and inside the first.
        EXPECT_GT(profile[std::size_t(inner)], 4 * profile[std::size_t(inner / 2)]);
    }
    // Ring 0 reaches only towards the corners.
    const double corner = std::atan2(image.height() - centre.y(), image.width() - centre.x());
    // Looks towards the bottom right corner, where the image reaches further from the island than
    // it does straight down, so the larger ring still has pixels to average.
    EXPECT_NEAR(peakNear(radialProfile(image, centre, corner, 300), outer, 15), outer, 2);
    view->hide();
}

TEST_F(DrawnRippleOnDisplay, NothingShowsAtTheStartAndTheExitFadesItAway)
{
    ASSERT_TRUE(gpu && pipeline);
    auto view = make(false);
    ASSERT_TRUE(view);
    view->show();
    EXPECT_LT(brightest(frameAt(*view, 0)), 0.01) << "one ring of no strength, no envelope";
    // There must be light here first, or the darkness after the exit would prove nothing.
    const double full = brightest(frameAt(*view, 5));
    EXPECT_GT(full, 0.2);
    // The exit is backdated by its whole length: begun 3 seconds ago and 3 seconds long, it is
    // already over at the clock's present moment.
    clock->beginLeaving(manual.clock()->date().plusSeconds(-3), 3);
    EXPECT_LT(brightest(frameAt(*view, 5)), 0.01);
    view->hide();
}

TEST_F(DrawnRippleOnDisplay, TheStillRingsStandOnceFadedIn)
{
    ASSERT_TRUE(gpu && pipeline);
    auto view = make(true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->surface().name(), "Drawn ripple (Reduce Motion)");
    view->show();
    const QImage half = frameAt(*view, 0.6);
    const QImage settled = frameAt(*view, 2);
    const QImage later = frameAt(*view, 40);
    saveOverDark(settled, QStringLiteral("drawn_ripple_still"));
    const double p = view->surface().pixelsPerPoint();
    const auto rings = DrawnRipple::stillRings(2, DrawnRipple::size(screen.place));
    const QPointF centre = notch(*view);
    const auto profile = radialProfile(settled, centre, std::numbers::pi / 2, 230);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(peakNear(profile, rings[std::size_t(i)] * p, 15), rings[std::size_t(i)] * p, 2) << "ring " << i;
    const auto first = std::size_t(std::lround(rings[0] * p));
    // Both frames are read at the same radius and direction, so the ring's own brightness cancels
    // out and the ratio leaves only the fade. It is compared with element 3 of stillRings, which
    // follows the three radii.
    EXPECT_NEAR(radialProfile(half, centre, std::numbers::pi / 2, 230)[first] / profile[first],
        DrawnRipple::stillRings(0.6, 1)[3], 0.05)
        << "ease-out half-way through its fade-in";
    EXPECT_EQ(settled, later) << "nothing moves once it stands";
    view->hide();
}

TEST_F(DrawnRippleOnDisplay, TheStillFormAsksForNoFramesOnceItStands)
{
    ASSERT_TRUE(gpu && pipeline);
    LogCapture log;
    auto view = make(true);
    ASSERT_TRUE(view);
    view->show();
    // Frames are counted from here on, and a window that isn't exposed can't be relied on to draw
    // any.
    ASSERT_TRUE(testing::becomes([&] { return view->surface().window()->isExposed(); }));
    ShaderEffectSurface& surface = view->surface();
    const WallDate start = clock->start();
    // One frame of the link at a time, each waited for.
    const auto step = [&] {
        // The count is taken before time moves, or a frame drawn during the advance itself would
        // be missed and the wait would run out.
        const int before = surface.drawn();
        manual.advanceSeconds(1.0 / 30);
        return testing::becomes([&] { return surface.drawn() > before; }, 1000);
    };
    const auto idle = [&](double seconds) {
        const int before = surface.drawn();
        // idle(3) makes 90 steps of a thirtieth of a second and lets queued events run after each
        // one, so a frame that was asked for gets its chance to be drawn.
        for (int i = 0; i < int(seconds * 30); ++i) {
            manual.advanceSeconds(1.0 / 30);
            QCoreApplication::processEvents();
        }
        // The condition never holds, so this uses up its whole wait and a late frame is still
        // counted.
        testing::becomes([] { return false; }, 100);
        return surface.drawn() - before;
    };

    // At most 60 steps, 2 seconds of the manual clock: a view that never comes to stand fails the
    // next assertion and doesn't hang the test.
    for (int i = 0; i < 60 && !view->isStanding(); ++i)
        ASSERT_TRUE(step()) << "it draws while it fades in, frame " << i;
    ASSERT_TRUE(view->isStanding());
    const double stoodAt = manual.clock()->date().secondsSince(start);
    EXPECT_GE(stoodAt, DrawnRipple::stillFadeSeconds);
    // 0.1 s leaves room for three frames of the link after the fade's end.
    EXPECT_LT(stoodAt, DrawnRipple::stillFadeSeconds + 0.1);
    EXPECT_EQ(idle(3), 0) << "no frames once the rings stand";
    // A timer could keep running without drawing anything, which the frame count wouldn't show.
    EXPECT_EQ(manual.waiting(), 0u) << "nor a timer";

    // The exit moves it again, until it has faded away.
    clock->beginLeaving(manual.clock()->date(), 3);
    // Checked with no event processed in between: the exit has to wake the view within the call
    // that begins it.
    EXPECT_FALSE(view->isStanding());
    ASSERT_TRUE(testing::becomes([&] { return surface.drawn() > 0 && !view->isStanding(); }, 1000));
    // 120 steps are 4 seconds, one more than the exit takes.
    for (int i = 0; i < 120 && !view->isStanding(); ++i)
        ASSERT_TRUE(step()) << "it draws while the exit fades it, frame " << i;
    EXPECT_TRUE(view->isStanding());
    EXPECT_GE(manual.clock()->date().secondsSince(clock->leaving()->start), 3.0);
    const QImage last = surface.readDrawable();
    EXPECT_LT(brightest(last), 0.01) << "it stands faded out";
    EXPECT_EQ(idle(1), 0);
    EXPECT_EQ(manual.waiting(), 0u);

    const auto lines = log.messages(QStringLiteral("effects"));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(" drew "); }))
        << "standing is no stop";
    // Built before hide(), from the count of the whole run: the frames of the fade-in and of the
    // exit belong together, since standing between them ended nothing.
    const QString figures = QStringLiteral("Drawn ripple (Reduce Motion) drew %1 frames, ").arg(surface.drawn());
    view->hide();
    // Read afresh, because the earlier list was taken before the view was hidden.
    const auto after = log.messages(QStringLiteral("effects"));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [&](const QString& l) { return l.startsWith(figures); }), 1)
        << "one run's figures when it stops";
}

TEST_F(DrawnRippleOnDisplay, DrawsWhileShownAndTheShowIsNotFinished)
{
    ASSERT_TRUE(gpu && pipeline);
    LogCapture log;
    auto view = make(false);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isDrawing()) << "not before it is shown";
    view->show();
    EXPECT_TRUE(view->isDrawing());
    frameAt(*view, 1);
    // The second of the two frames that the statistics below must report.
    frameAt(*view, 1.1);
    clock->setFinished(true);
    EXPECT_FALSE(view->isDrawing()) << "paused once the clock is finished";
    EXPECT_TRUE(log.contains(
        QStringLiteral("effects"), QStringLiteral("Drawn ripple first frame 0 ms after it was asked for")));
    bool figures = false;
    // Only the start of the line is matched, as the figures after it vary. The words after the 2
    // keep a count such as 20 from matching.
    for (const QString& line : log.messages(QStringLiteral("effects")))
        figures = figures || line.startsWith(QStringLiteral("Drawn ripple drew 2 frames, "));
    EXPECT_TRUE(figures) << "its frame statistics when it stopped";
    // Clearing the flag is enough to resume; the view isn't shown a second time.
    clock->setFinished(false);
    EXPECT_TRUE(view->isDrawing());
    view->hide();
    EXPECT_FALSE(view->isDrawing());
}

TEST_F(DrawnRippleOnDisplay, TheProgramsSurfaceHostsTheViewOnTheSharedGPU)
{
    // Unlike make(), this passes neither GPU nor pipeline, so the surface has to find them itself
    // and the usual assertion on the rig's own is left out.
    auto surface = DrawnRippleView::makeSurface(screen, *clock, true);
    ASSERT_TRUE(surface);
    EXPECT_TRUE(dynamic_cast<HostedSurface*>(surface.get()));
    auto* view = dynamic_cast<DrawnRippleView*>(surface->view());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(640, 480));
    surface->start();
    EXPECT_FALSE(view->isDrawing()) << "the view runs itself once shown";
}

TEST_F(DrawnRippleOnDisplay, ScreensOfOddSizesAndScales)
{
    ASSERT_TRUE(gpu && pipeline);
    // A screen of a single point, an island at x 400 on a screen 300 wide, and a strip 3 high at a
    // fractional scale. Each must still give a view and a frame; what the picture looks like isn't
    // checked.
    for (const auto& [place, scale] : {std::pair {OverlayPlace::withPill(1, 1), 1.0},
             std::pair {OverlayPlace {300, 40, 400, 2}, 2.0}, std::pair {OverlayPlace::withPill(2560, 3), 1.25}}) {
        // Set before make(), which hands the rig's screen to the new view.
        screen.place = place;
        screen.scale = scale;
        auto view = make(false);
        ASSERT_TRUE(view);
        view->show();
        const QImage image = frameAt(*view, 4);
        EXPECT_FALSE(image.isNull());
        view->hide();
    }
}

// The 7 equals the number of cases in the fixture above, so a case added or removed there changes
// it too.
TEST(DrawnRipple, DrawsOnARealGL) { testing::runOnDisplay(QStringLiteral("DrawnRippleOnDisplay.*"), 7); }

} // namespace
} // namespace quillet
