/*
 * Drives single painted-rain surfaces by hand and reads back their pixels, frame counts and log
 * lines. A painting passes through three steps: the surface hands over a job, the job runs, and
 * the event loop delivers its result. The rig keeps those steps apart, so a test can stop or drop
 * the surface between them, and it moves time only on request, so frames can be counted exactly.
 * The last test paints on Qt's own thread pool instead and checks which seed each screen gets.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/rain_on_glass.h"
#include "effects/rain/rain_on_glass_surface.h"
#include "effects/scene_catalogue.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

const QString kEffects = QStringLiteral("effects");

// A surface's rig: a hand-driven clock and schedule, and paintings that run
// only when the test lets them.
struct Rig {
    // The clock starts at 50 s, not at zero, so the delays in the log have to come from a
    // difference of two readings.
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(50))};
    std::vector<std::function<void()>> work;
    LogCapture log;

    RainOnGlassSurface::Timing timing()
    {
        // The job sink keeps a pointer to this rig, so the rig must outlive the surfaces made with
        // this timing. The tests declare it first, which makes it the last to be destroyed.
        return {schedule.schedule(), schedule.clock(), [this](std::function<void()> job) { work.push_back(std::move(job)); }};
    }
    WallDate now() const { return schedule.clock()->date(); }
    // The paintings run, and their results reach the main thread.
    void finishWork()
    {
        // The queue is taken out before the jobs run, so a job that queues another can't upset the
        // loop; the new one waits for the next call. A moved-from vector has no promised contents,
        // hence the clear.
        auto jobs = std::move(work);
        work.clear();
        for (auto& job : jobs)
            job();
        QCoreApplication::processEvents();
    }
    void advance(double seconds)
    {
        schedule.advanceSeconds(seconds);
        QCoreApplication::processEvents();
    }
    // The surface's own lines.
    std::vector<QString> lines() const
    {
        std::vector<QString> out;
        for (const QString& line : log.messages(kEffects))
            if (line.startsWith(QStringLiteral("Rain on glass")))
                out.push_back(line);
        return out;
    }
    bool saidAnything(const QString& start) const
    {
        for (const QString& line : lines())
            if (line.startsWith(start))
                return true;
        return false;
    }
};

EffectScreen screenOf(std::uint32_t id, double width = 640, double height = 400, double scale = 1)
{
    EffectScreen s;
    s.displayID = id;
    s.place = OverlayPlace::withPill(width, height);
    s.scale = scale;
    return s;
}

// The view's drawing over clear pixels.
QImage shown(RainOnGlassSurface& surface)
{
    // Over clear pixels the alpha of the result is the rain's own cover, which meanAlpha() turns
    // into one figure.
    return testing::renderWidget(*surface.view(), Qt::transparent);
}

// Gives 0 for a clear image and 1 for an opaque one. The image must have pixels, since the sum is
// divided by their number.
double meanAlpha(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum / (image.width() * image.height()) / 255;
}

TEST(RainSurface, DrawsOnceItsPicturesArePaintedAndSaysHowItWent)
{
    Rig rig;
    EffectClock clock(rig.now());
    // The show's clock was set a quarter of a second earlier, and no more time passes before the
    // pictures arrive: that is the 250 ms in the log line.
    rig.advance(0.25);
    auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->name(), "Rain on glass");
    surface->view()->show();
    surface->start();
    EXPECT_FALSE(surface->isReady());
    EXPECT_EQ(surface->drawn(), 0);
    ASSERT_TRUE(surface->link());
    EXPECT_EQ(surface->link()->range().preferred, 30);

    rig.finishWork();
    ASSERT_TRUE(surface->isReady());
    EXPECT_EQ(surface->drawn(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.lines(), (std::vector<QString> {QStringLiteral("Rain on glass first frame 250 ms after it was asked for")}));

    rig.advance(1);
    // One frame is drawn when the pictures arrive and 30 more in the second that follows.
    EXPECT_EQ(surface->drawn(), 31);
    surface->stop();
    EXPECT_EQ(rig.lines().back(), QStringLiteral("Rain on glass drew 31 frames, 30 fps"));
    rig.advance(1);
    EXPECT_EQ(surface->drawn(), 31);
}

TEST(RainSurface, AShowStoppedBeforeItsPicturesArePaintedDrawsNothingAndSaysNothing)
{
    // All three cases share this rig and its log, so the check at the end covers each of them.
    Rig rig;
    EffectClock clock(rig.now());
    {
        // Stopped while the painting waits to run.
        auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
        surface->view()->show();
        surface->start();
        surface->stop();
        rig.finishWork();
        rig.advance(1);
        EXPECT_FALSE(surface->isReady());
        EXPECT_EQ(surface->drawn(), 0);
        EXPECT_EQ(meanAlpha(shown(*surface)), 0);
    }
    {
        // Stopped after the painting finished but before its pictures arrived.
        auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
        surface->start();
        // finishWork() would run the jobs and deliver their results in one go. Done by hand, the
        // stop falls between the two, while the result is still waiting in the event loop.
        auto jobs = std::move(rig.work);
        rig.work.clear();
        for (auto& job : jobs)
            job();
        surface->stop();
        QCoreApplication::processEvents();
        EXPECT_FALSE(surface->isReady());
        EXPECT_EQ(surface->drawn(), 0);
    }
    {
        // Gone before the painting ran, and gone before its result arrived.
        auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
        // This lets go of the test's only reference, so the job that runs next finds its surface
        // gone.
        surface.reset();
        rig.finishWork();
        auto other = RainOnGlassSurface::make(screenOf(4), clock, true, false, rig.timing());
        auto jobs = std::move(rig.work);
        rig.work.clear();
        for (auto& job : jobs)
            job();
        other.reset();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(rig.saidAnything(QStringLiteral("Rain on glass")));
}

TEST(RainSurface, RainsInStepWithTheShowAndShowsItsDropsAndTrails)
{
    Rig rig;
    EffectClock clock(rig.now());
    clock.setStart(rig.now().plusSeconds(-12));
    auto surface = RainOnGlassSurface::make(screenOf(3, 1280, 800), clock, false, false, rig.timing());
    surface->start();
    rig.finishWork();
    ASSERT_TRUE(surface->isReady());
    EXPECT_NEAR(surface->effectTime(), 12, 1e-6);
    // A show that began 3 s or more before: no fade-in.
    EXPECT_EQ(surface->layers()->fadeIn(surface->effectTime()), 1);
    const QImage image = shown(*surface);
    testing::saveRender(image, QStringLiteral("rain_surface_12s"));
    ASSERT_EQ(image.size(), QSize(1280, 800));
    // The ground's alpha is the least the picture can average; drops and trails add to it, but by
    // less than 0.1 over the whole screen.
    const double ground = surface->layers()->ground(1).alphaF();
    EXPECT_GT(meanAlpha(image), ground);
    EXPECT_LT(meanAlpha(image), ground + 0.1);

    // Two surfaces of the show on one screen show the same rain.
    auto twin = RainOnGlassSurface::make(screenOf(3, 1280, 800), clock, false, false, rig.timing());
    twin->start();
    rig.finishWork();
    // The clock hasn't moved and both have the same screen and size, so the images must be equal
    // to the pixel. Anything random that isn't seeded from the screen would break this.
    EXPECT_EQ(shown(*twin), image);
}

TEST(RainSurface, TheShowsTimeRunsOnThroughAChangeOfTheDate)
{
    Rig rig;
    EffectClock clock(rig.now());
    auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
    surface->start();
    rig.advance(2);
    EXPECT_NEAR(surface->effectTime(), 2, 1e-6);
    // Only the wall date jumps here, an hour back and then two hours on. The effect time stays at
    // 2 s and then grows by just the second that the schedule advances.
    rig.schedule.clock()->shiftDate(-3600);
    EXPECT_NEAR(surface->effectTime(), 2, 1e-6);
    rig.schedule.clock()->shiftDate(7200);
    rig.advance(1);
    EXPECT_NEAR(surface->effectTime(), 3, 1e-6);
}

TEST(RainSurface, TheWholeRainFadesOutFromTheExitsStartAndThenShowsNothing)
{
    Rig rig;
    EffectClock clock(rig.now());
    clock.setStart(rig.now().plusSeconds(-10));
    auto surface = RainOnGlassSurface::make(screenOf(3), clock, false, false, rig.timing());
    surface->start();
    rig.finishWork();
    const double full = meanAlpha(shown(*surface));
    EXPECT_GT(full, 0.25);

    // Learnt late: the exit began 1.2 s ago and lasts 2.4 s.
    clock.beginLeaving(rig.now().plusSeconds(-1.2), 2.4);
    // The surface is told of the change made on the clock, and renderFrame() below draws at once,
    // because no tick of the schedule comes in between.
    surface->leavingChanged();
    EXPECT_NEAR(surface->presenceAt(surface->effectTime()), 0.5, 1e-6); // dates hold about 0.1 µs
    surface->renderFrame();
    EXPECT_NEAR(meanAlpha(shown(*surface)), full / 2, 0.02);
    // 1.2 s late plus these 1.2 s make the full 2.4 s, so the presence is exactly 0 and not merely
    // near it.
    rig.advance(1.2);
    EXPECT_EQ(surface->presenceAt(surface->effectTime()), 0);
    EXPECT_EQ(meanAlpha(shown(*surface)), 0);

    // A surface that starts after the exit is over shows nothing at all.
    auto late = RainOnGlassSurface::make(screenOf(4), clock, false, false, rig.timing());
    late->start();
    rig.finishWork();
    EXPECT_EQ(meanAlpha(shown(*late)), 0);
}

TEST(RainSurface, TheStillVersionFadesItsDropsInPlaceAtFifteenFramesASecond)
{
    Rig rig;
    EffectClock clock(rig.now());
    clock.setStart(rig.now().plusSeconds(-20));
    auto surface = RainOnGlassSurface::make(screenOf(3, 1280, 800), clock, true, false, rig.timing());
    EXPECT_EQ(surface->name(), "Rain on glass (Reduce Motion)");
    surface->start();
    EXPECT_EQ(surface->link()->range().preferred, 15);
    rig.finishWork();
    ASSERT_TRUE(surface->isReady());
    EXPECT_TRUE(surface->layers()->films().empty());
    rig.advance(1);
    // The first frame and one second at 15 a second make 16. The show began 20 s before, so the
    // saved picture is of 21 s.
    EXPECT_EQ(surface->drawn(), 16);
    testing::saveRender(shown(*surface), QStringLiteral("rain_surface_still_21s"));
    EXPECT_GT(meanAlpha(shown(*surface)), surface->layers()->ground(1).alphaF());
}

TEST(RainSurface, OddScreensGetNoSurfaceOrTheirOwnPictures)
{
    Rig rig;
    EffectClock clock(rig.now());
    // A side of zero, a side that isn't a number and a side far too long each give a null surface,
    // not an empty one.
    EXPECT_FALSE(RainOnGlassSurface::make(screenOf(1, 0, 400), clock, false, false, rig.timing()));
    EXPECT_FALSE(RainOnGlassSurface::make(screenOf(1, 640, std::nan("")), clock, false, false, rig.timing()));
    EXPECT_FALSE(RainOnGlassSurface::make(screenOf(1, 40000, 400), clock, false, false, rig.timing()));
    for (double scale : {1.5, 2.0, 0.0, -1.0}) {
        auto surface = RainOnGlassSurface::make(screenOf(1, 500, 300, scale), clock, false, false, rig.timing());
        ASSERT_TRUE(surface) << scale;
        surface->start();
        rig.finishWork();
        ASSERT_TRUE(surface->isReady()) << scale;
        // A scale of zero or less counts as 1. At 1.5 the pictures are 750 x 450 pixels, while the
        // view keeps its 500 x 300 points.
        const double used = scale > 0 ? scale : 1;
        EXPECT_EQ(surface->layers()->pixels(), QSize(int(500 * used), int(300 * used)));
        EXPECT_EQ(surface->view()->size(), QSize(500, 300));
    }
}

TEST(RainSurface, TheCataloguesMakerSeedsABuiltInPanelWithSeven)
{
    auto screens = std::make_shared<FakeScreens>();
    ScreenInfo panel = FakeScreens::plain(0, 0, 1512, 982, 9);
    panel.name = "eDP-1";
    ScreenInfo monitor = FakeScreens::plain(1512, 0, 640, 400, 10);
    monitor.name = "HDMI-1";
    screens->set({panel, monitor});
    // The two monitors differ in name and ID, and only the eDP one counts as built in. An ID that
    // isn't listed, or no screens at all, gives false.
    EXPECT_TRUE(RainOnGlassSurface::isBuiltIn(screens.get(), 9));
    EXPECT_FALSE(RainOnGlassSurface::isBuiltIn(screens.get(), 10));
    EXPECT_FALSE(RainOnGlassSurface::isBuiltIn(screens.get(), 11));
    EXPECT_FALSE(RainOnGlassSurface::isBuiltIn(nullptr, 9));

    SceneCatalogue::Makers makers;
    // No timing is passed, so the paintings go to the global thread pool.
    makers.paintedRain = RainOnGlassSurface::maker(screens);
    const SceneCatalogue catalogue(makers);
    EffectClock clock(WallDate {0});
    const ScreenEffectScene scene = catalogue.makeScene({SceneKind::paintedRainOnGlass, false, std::nullopt}, false);
    auto made = std::dynamic_pointer_cast<RainOnGlassSurface>(scene.makeSurface(screenOf(9, 1512, 982), clock));
    ASSERT_TRUE(made);
    auto still = std::dynamic_pointer_cast<RainOnGlassSurface>(
        catalogue.makeScene({SceneKind::paintedRainOnGlass, true, std::nullopt}, false)
            .makeSurface(screenOf(10), clock));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->name(), "Rain on glass (Reduce Motion)");
    // Waiting for the threads isn't enough: their results still have to be delivered on this
    // thread by the events processed next.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(made->isReady());
    ASSERT_TRUE(still->isReady());
    const auto seven = RainOnGlass::makeDrops(7, 1512, 982);
    // Drops follow from seed and size alone, so comparing the first one is enough to tell the
    // seeds apart: 7 for the panel, and for the monitor the seed made from its ID.
    EXPECT_EQ(made->layers()->drops().front().drop, seven.front());
    EXPECT_EQ(still->layers()->drops().front().drop,
        RainOnGlass::makeDrops(RainOnGlass::screenSeed(10, false), 640, 400).front());
}

} // namespace
} // namespace quillet
