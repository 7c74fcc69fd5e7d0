// The cover's screens on the offscreen platform, with the screens, the grabs
// and the window system faked: when the stills are taken, reused and given
// up on, when a window may map without a compositor, what each level shows,
// the fade's one completion, and the effect started or carried over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <memory>

#include "tests/cover/counting_surface_support.h"
#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
#include "cover/break_cover_words.h"
#include "cover/break_cover_words_view.h"
#include "platform/fake/fake_cover_window_system.h"
#include "platform/fake/fake_screen_grabber.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

// The id of the one screen the fakes list. The tests use kID + 1 wherever they need an id that no
// listed screen has.
constexpr std::uint32_t kID = 7;
// The faked grab is this one flat colour, which a blur leaves as it is, so a single pixel of the
// blurred still can be compared exactly.
const QColor kDesktop(40, 90, 220);

using testing::CountingSurface;

BreakCoverTimeline::Levels levelsOf(double effect, double blur, double wallpaper = 0)
{
    BreakCoverTimeline::Levels levels;
    levels.effect = effect;
    levels.blur = blur;
    levels.wallpaper = wallpaper;
    return levels;
}

// Nothing here runs in real time: the fades and the photographer's waits move only when a test
// calls advanceSeconds on the schedule. The callbacks given to the cover read the fixture's
// members at each call, so a test changes its world by setting a member.
class CoverScreens : public ::testing::Test {
protected:
    // The fake screen copies the size and name of the offscreen platform's primary screen, so the
    // window's geometry can be compared with the real QScreen.
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ScreenInfo info = FakeScreens::plain(0, 0, screen->geometry().width(), screen->geometry().height(), kID);
        info.name = screen->name().toStdString();
        screens->set({info});
        // A grab is in device pixels, so the logical size is multiplied by the screen's ratio.
        QImage desktop(screen->geometry().size() * screen->devicePixelRatio(), QImage::Format_RGB32);
        desktop.fill(kDesktop);
        grabber->listed = {kID};
        grabber->pictures[kID] = desktop;
        make();
    }

    // Builds a new photographer and a new cover from the fixture's present state. A test that sets
    // the clock member must call this again, because the choice of clock is made here, once.
    void make()
    {
        photographer = std::make_shared<ScreenPhotographer>(ScreenPhotographer::Services {grabber,
            schedule.schedule(), [this] { return ownWindows; }, {}});
        BreakCoverScreens::Services services;
        services.screens = screens;
        services.windowSystem = system;
        services.photographer = photographer;
        services.clock = clock ? clock : schedule.clock();
        services.schedule = schedule.schedule();
        // This and the callbacks below look at compositor, options and scene when they are called,
        // so a test may change those after make() and before putUp().
        services.hasCompositor = [this] { return compositor; };
        services.displayOptions = [this] { return options; };
        // The effect's clock starts from the schedule's date even when a test gives the cover a
        // clock of its own.
        services.makeClock = [this] { return std::make_shared<EffectClock>(schedule.clock()->date()); };
        // An empty scene, the default, means that a build has no effect to play.
        services.makeScene = [this](ScreenEffect, const DisplayOptions&, bool) { return scene; };
        cover = std::make_unique<BreakCoverScreens>(services);
    }

    // An ordinary build fades in over one second. One that is up at once has no fade-in, so its
    // window is at full strength without advancing the schedule.
    BreakCoverScreens::Build build(bool atOnce = false)
    {
        BreakCoverScreens::Build b;
        b.atOnce = atOnce;
        b.fadeIn = atOnce ? 0 : 1;
        b.words = &words;
        // The list grows with every window wired and is not emptied between builds, so it equals
        // the cover's windows only after the first putUp.
        b.wire = [this](BreakCoverWindow& window) { wired.push_back(&window); };
        return b;
    }

    ScreenEffectScene countingScene()
    {
        ScreenEffectScene s;
        s.name = "Counting";
        s.exitDuration = 1.5;
        // Each call adds one surface to the fixture's list, so the list's size tells how many were
        // made, and their counters can still be read after the cover has let go of them.
        s.makeSurface = [this](const EffectScreen&, EffectClock&) {
            auto surface = std::make_shared<CountingSurface>();
            surfaces.push_back(surface);
            return surface;
        };
        return s;
    }

    BreakCoverWindow& window() { return *cover->windows().at(0); }
    // Valid only while a window is up, since the pointer is followed unchecked.
    BreakCoverBackdrop& backdrop() { return *cover->backdropOf(0); }

    LogCapture log;
    // The clock begins at 100 seconds, not at zero, which leaves room for a start date that lies
    // before the present.
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(100))};
    // Null unless a test wants a cover whose clock moves apart from the schedule; make() then
    // takes the schedule's.
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeScreenGrabber> grabber = std::make_shared<FakeScreenGrabber>();
    std::shared_ptr<FakeCoverWindowSystem> system = std::make_shared<FakeCoverWindowSystem>();
    std::shared_ptr<ScreenPhotographer> photographer;
    std::vector<QWidget*> ownWindows;
    bool compositor = true;
    DisplayOptions options;
    std::optional<ScreenEffectScene> scene;
    std::vector<std::shared_ptr<CountingSurface>> surfaces;
    BreakCoverWords words;
    std::vector<BreakCoverWindow*> wired;
    // Declared last, so it is destroyed first, while the words, the surfaces and the lists its
    // callbacks use still exist.
    std::unique_ptr<BreakCoverScreens> cover;
};

TEST_F(CoverScreens, OneWindowPerScreenWithAnIdOverItsFrameWiredAndHoldingBackdropAndWords)
{
    cover->putUp(build());
    ASSERT_EQ(cover->windows().size(), 1u);
    EXPECT_EQ(window().geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(wired, cover->windows());
    EXPECT_EQ(window().backdrop(), cover->backdropOf(0));
    EXPECT_EQ(window().wordsView(), cover->wordsOf(0));
    EXPECT_EQ(cover->mainWindow(), &window());
    EXPECT_EQ(cover->displayIdOf(window()), kID);
    EXPECT_EQ(cover->builtFrames(), BreakCoverScreens::currentFrames());
    EXPECT_EQ(system->stackingWatches(), 1u);
    // A second build over windows still up replaces them.
    QPointer<BreakCoverWindow> first = &window();
    // The QPointer turns null when its window is destroyed. No event loop runs between this call
    // and the check, so the old window has to be deleted within putUp itself.
    cover->putUp(build());
    EXPECT_EQ(cover->windows().size(), 1u);
    EXPECT_FALSE(first) << "the first build's window stayed";
    cover->removeAll();
    EXPECT_TRUE(cover->windows().empty());
    EXPECT_EQ(system->stackingWatches(), 0u);

    // Only the screen asked for; a screen without an id is never covered.
    grabber->grabs = 0;
    BreakCoverScreens::Build other = build();
    // No listed screen has this id, so the build ends up with no window at all.
    other.displayID = kID + 1;
    cover->putUp(other);
    EXPECT_TRUE(cover->isEmpty());
    ScreenInfo nameless = screens->screens().front();
    nameless.displayId.reset();
    screens->set({nameless});
    cover->putUp(build());
    EXPECT_TRUE(cover->isEmpty());
    EXPECT_EQ(grabber->grabs, 0) << "nothing to photograph, nothing watched";
    EXPECT_EQ(system->stackingWatches(), 0u);
}

TEST_F(CoverScreens, WithACompositorThePlainBlurIsABlurredStillTakenBeforeTheWindowMaps)
{
    // Starts as true, so the test also fails if the grab callback never runs. The callback asks
    // for an empty list first, because window() throws when there is none.
    bool shownAtGrab = true;
    grabber->onGrab = [&](std::uint32_t) { shownAtGrab = !cover->windows().empty() && window().isVisible(); };
    cover->putUp(build());
    EXPECT_EQ(cover->blurKind(), BreakCoverBlurKind::plain);
    EXPECT_EQ(grabber->grabs, 1);
    EXPECT_FALSE(shownAtGrab) << "the grab would show the cover itself";
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(backdrop().plain().isNull());
    // The blurred still is kept smaller than the screen it covers.
    EXPECT_LT(backdrop().plain().width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_TRUE(backdrop().still().isNull()) << "a compositor shows the desktop itself";
    EXPECT_EQ(QColor(backdrop().plain().pixel(5, 5)), kDesktop);

    // The windows come again over the same screen: the still is this showing's.
    cover->removeAll();
    // removeAll takes the windows away but keeps the stills, so this second build makes no new
    // grab. Only dropStills, called below, ends their use.
    cover->putUp(build());
    EXPECT_EQ(grabber->grabs, 1);
    EXPECT_FALSE(backdrop().plain().isNull());
    cover->removeAll();
    cover->dropStills();
    cover->putUp(build());
    EXPECT_EQ(grabber->grabs, 2) << "a new showing takes a new still";
}

TEST_F(CoverScreens, WithoutACompositorTheWindowStandsOnTheStillAndMapsOnlyWhenALayerShows)
{
    compositor = false;
    cover->putUp(build());
    EXPECT_FALSE(window().isTranslucent());
    EXPECT_EQ(QColor(backdrop().still().pixel(5, 5)), kDesktop);
    EXPECT_FALSE(window().isVisible()) << "nothing to show yet: no black sheet over the desktop";
    // The next three calls go up to the point where the window maps: all levels at zero, then an
    // effect level with no effect to carry it, then a blur of 0.05, which is the first layer that
    // can be seen.
    cover->applyLevels(levelsOf(0, 0), 0);
    EXPECT_FALSE(window().isVisible());
    cover->applyLevels(levelsOf(0.1, 0), 0);
    EXPECT_FALSE(window().isVisible()) << "an effect level without an effect shows nothing";
    cover->applyLevels(levelsOf(0.1, 0.05), 0);
    EXPECT_TRUE(window().isVisible());

    cover->removeAll();
    cover->putUp(build(true));
    EXPECT_TRUE(window().isVisible()) << "at once: up at full strength right away";
}

TEST_F(CoverScreens, AFailedStillFallsBackOnTheSystemBlurOrOnNoneUnderReduceTransparency)
{
    // With no picture for the screen's id the grab still runs but yields an empty photo, which is
    // the failure named in the log line below.
    grabber->pictures.clear();
    cover->putUp(build());
    EXPECT_TRUE(log.contains(QStringLiteral("effects"),
        QStringLiteral("Break cover: no photo for the plain blur (the photo came back empty); the system's blur instead")));
    EXPECT_EQ(cover->blurKind(), BreakCoverBlurKind::system);
    EXPECT_TRUE(backdrop().hasSystemBlur());
    EXPECT_TRUE(window().isVisible());

    cover->removeAll();
    // Read by the next putUp through the displayOptions callback. Now the system's blur is ruled
    // out as well, so blurKind holds no value.
    options.reduceTransparency = true;
    cover->putUp(build());
    EXPECT_EQ(cover->blurKind(), std::nullopt);
    EXPECT_FALSE(backdrop().hasSystemBlur());
    // No blur at all: the tone shows at the given opacity instead.
    cover->applyLevels(levelsOf(0, 1), 0.4);
    EXPECT_NEAR(backdrop().toneOpacity(), 0.4, 1e-6);
}

TEST_F(CoverScreens, AStillThatComesAfterARebuildIsDropped)
{
    // An island on screen makes the photographer hide it and wait.
    QWidget island;
    // While a window of our own is visible the photographer does not grab within putUp, so the
    // still is outstanding when the build returns and the test can rebuild in between.
    island.show();
    ownWindows = {&island};
    // The first build's grab fails, the second's works.
    const QImage desktop = grabber->pictures[kID];
    grabber->pictures.clear();
    // The pictures are empty for the first grab and put back during the second, so the failure
    // belongs to the old build and the good photo to the new one.
    grabber->onGrab = [&](std::uint32_t) {
        if (grabber->grabs == 2)
            grabber->pictures[kID] = desktop;
    };
    cover->putUp(build());
    EXPECT_FALSE(cover->stillsSettled());
    cover->removeAll();
    QWidget otherIsland;
    // A second visible window makes the new build wait for its still too, so neither grab is done
    // before the schedule advances.
    otherIsland.show();
    ownWindows = {&otherIsland};
    cover->putUp(build());
    // Long enough for both waits to end. The late failure of grab one must then neither log the
    // fallback nor switch the new build to the system's blur.
    schedule.advanceSeconds(1);
    EXPECT_EQ(grabber->grabs, 2);
    EXPECT_FALSE(log.contains(QStringLiteral("effects"),
        QStringLiteral("Break cover: no photo for the plain blur (the photo came back empty); the system's blur instead")));
    EXPECT_EQ(cover->blurKind(), BreakCoverBlurKind::plain) << "the old build's failure changed the new one";
    EXPECT_FALSE(backdrop().hasSystemBlur());
    EXPECT_FALSE(backdrop().plain().isNull());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(CoverScreens, EachCoverLevelShowsItsLayersAndTheSameLevelsChangeNothing)
{
    struct Case {
        CoverLevel level;
        double blur;
        double wallpaperLevel;
        double tone;
        double plain;
        double shownTone;
    };
    const Case cases[] = {
        {CoverLevel::blur, 0.6, 1, 0.5, 0.6, 0},
        {CoverLevel::overlay, 0.6, 1, 0.5, 0.6, 0.5},
        {CoverLevel::effectOnly, 0.6, 1, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        cover->removeAll();
        BreakCoverScreens::Build b = build(true);
        // The level belongs to the build, so each case takes the windows down and puts them up
        // anew.
        b.level = c.level;
        cover->putUp(b);
        cover->applyLevels(levelsOf(0.3, c.blur, c.wallpaperLevel), c.tone);
        EXPECT_NEAR(backdrop().plainOpacity(), c.plain, 1e-6) << raw(c.level);
        EXPECT_NEAR(backdrop().toneOpacity(), c.shownTone, 1e-6) << raw(c.level);
        EXPECT_EQ(backdrop().wallpaperOpacity(), 0) << "wallpaperMost is 0 by default";
        EXPECT_EQ(cover->effectLevel(), 0.3);
    }
    // The same values as in the last case, applied to the same windows a second time.
    cover->applyLevels(levelsOf(0.3, 0.6, 1), 0.5);
    EXPECT_EQ(cover->effectLevel(), 0.3);
}

TEST_F(CoverScreens, TheFadeOutCompletesOnceAtItsEndAndNeverAfterRemoveAll)
{
    scene = countingScene();
    BreakCoverScreens::Build b = build(true);
    b.effect = ScreenEffect::snowfall;
    cover->putUp(b);
    ASSERT_EQ(surfaces.size(), 1u);
    int completions = 0;
    // The length equals the scene's exitDuration, so the effect's own leaving and the cover's fade
    // end together.
    cover->fadeOut(1.5, [&] { ++completions; });
    EXPECT_TRUE(cover->effectClock()->leaving()) << "the effect leaves with the cover";
    EXPECT_EQ(surfaces[0]->leavings, 1);
    // Half of the 1.5 seconds, so the fade stands near 0.5. The tolerance allows for a fade that
    // moves in steps.
    schedule.advanceSeconds(0.75);
    EXPECT_NEAR(window().fade(), 0.5, 0.05);
    EXPECT_EQ(completions, 0);
    // Now 1.55 seconds in, past the end: the fade is exactly 0 and the completion has run.
    schedule.advanceSeconds(0.8);
    EXPECT_EQ(window().fade(), 0);
    EXPECT_EQ(completions, 1);
    // Reaches 3.55 seconds, well past the fallback at 1.5 + 1 = 2.5, which must find the fade
    // completed already.
    schedule.advanceSeconds(2);
    EXPECT_EQ(completions, 1) << "the fallback timer came as well";

    cover->fadeOut(1.5, [&] { ++completions; });
    schedule.advanceSeconds(0.5);
    // Taken down half a second into a new fade. The three seconds that follow pass both its end
    // and its fallback, so the count stays at 1 only if removeAll cancels both.
    cover->removeAll();
    schedule.advanceSeconds(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoverScreens, AStalledFadeStillCompletesASecondAfterItsLength)
{
    // The fade reads a clock that stands still, as when its steps never come.
    clock = std::make_shared<ManualClock>(Duration::seconds(5));
    // The cover from SetUp runs on the schedule's clock; only a new one takes the stalled clock.
    make();
    cover->putUp(build(true));
    int completions = 0;
    cover->fadeOut(1.5, [&] { ++completions; });
    // The fallback is due at 1.5 + 1 = 2.5 seconds: at 2.4 nothing has come yet, and at 2.6 the
    // completion has run although the fade made no progress.
    schedule.advanceSeconds(2.4);
    EXPECT_EQ(completions, 0);
    schedule.advanceSeconds(0.2);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoverScreens, TheFadeInRisesOverItsLength)
{
    cover->putUp(build());
    EXPECT_EQ(window().fade(), 0);
    schedule.advanceSeconds(0.5);
    EXPECT_NEAR(window().fade(), 0.5, 0.05);
    // At 1.1 seconds the one-second fade is over, and it has to stop at exactly 1.
    schedule.advanceSeconds(0.6);
    EXPECT_EQ(window().fade(), 1);
}

TEST_F(CoverScreens, AFreshEffectFollowsTheLevelsAndStopsWithTheWindows)
{
    scene = countingScene();
    BreakCoverScreens::Build b = build(true);
    b.effect = ScreenEffect::snowfall;
    b.secondsSinceShown = 6;
    cover->putUp(b);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->starts, 1);
    EXPECT_EQ(window().effectView(), surfaces[0]->view());
    EXPECT_EQ(cover->exitDuration(), 1.5);
    // Nothing has advanced the schedule since putUp, so its date is still the one the cover
    // counted back from.
    EXPECT_EQ(cover->effectClock()->start(), schedule.clock()->date() - Duration::seconds(6))
        << "a rebuild's clock goes on with the cover's timeline";
    cover->applyLevels(levelsOf(0.4, 0), 0);
    EXPECT_EQ(window().effectLevel(), 0.4);
    // Keeps the clock alive past removeAll, so that its finished state can be read.
    const auto clock = cover->effectClock();
    cover->removeAll();
    EXPECT_EQ(surfaces[0]->stops, 1);
    EXPECT_TRUE(clock->isFinished());

    // A preparation that fails leaves the cover up without an effect.
    ScreenEffectScene failing = countingScene();
    // Calls back at once with a reason, so the failure is already handled when putUp returns, and
    // the text appears in the log line.
    failing.prepare = [](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) { done("no photos"); };
    scene = failing;
    cover->putUp(b);
    EXPECT_TRUE(log.contains(QStringLiteral("effects"), QStringLiteral("Break cover: Counting can't play (no photos)")));
    EXPECT_FALSE(cover->hasEffect());
    EXPECT_EQ(cover->windows().size(), 1u);
}

TEST_F(CoverScreens, ACarriedEffectStaysWholeAndTheSurfacesOfScreensNotCoveredStop)
{
    cover->putUp(build(true));
    auto mine = std::make_shared<CountingSurface>();
    auto elsewhere = std::make_shared<CountingSurface>();
    EffectStage::HandedOver handed;
    handed.name = "Snowfall";
    // Surfaces are matched to screens by display id: the one for kID moves into the window, while
    // the other has no window to go to and is stopped.
    handed.surfaces = {{kID, mine}, {kID + 1, elsewhere}};
    handed.clock = std::make_shared<EffectClock>(schedule.clock()->date());
    handed.exitDuration = 2;
    ASSERT_TRUE(cover->carryOver(handed));
    EXPECT_EQ(window().effectView(), mine->view());
    EXPECT_EQ(mine->starts, 0) << "carried on, not restarted";
    EXPECT_EQ(mine->stops, 0);
    EXPECT_EQ(elsewhere->stops, 1);
    EXPECT_EQ(cover->effectClock(), handed.clock);
    EXPECT_EQ(cover->exitDuration(), 2);
    // The effect level given is 0, yet the carried effect stays at 1, unlike a fresh one, which
    // follows the levels.
    cover->applyLevels(levelsOf(0, 0.5), 0);
    EXPECT_EQ(window().effectLevel(), 1);

    EffectStage::HandedOver none;
    none.surfaces = {{kID + 1, elsewhere}};
    none.clock = std::make_shared<EffectClock>(schedule.clock()->date());
    // With no surface for a covered screen nothing is taken over. The call returns false and
    // finishes the clock handed in.
    EXPECT_FALSE(cover->carryOver(none));
    EXPECT_TRUE(none.clock->isFinished());
}

TEST_F(CoverScreens, AnotherWindowAboveTheCoverRaisesEveryWindowOnScreenAgain)
{
    compositor = false;
    cover->putUp(build());
    // Emptied before each coverOurs, so that only raises caused by the other window are counted,
    // not those made while putting up or mapping.
    system->raised.clear();
    system->coverOurs();
    EXPECT_TRUE(system->raised.empty()) << "no window of ours is on screen yet";
    // Without a compositor the window maps only now that a layer shows, and from here on it has to
    // be raised again.
    cover->applyLevels(levelsOf(0, 0.5), 0);
    system->raised.clear();
    system->coverOurs();
    EXPECT_EQ(system->raised, std::vector<quintptr> {window().windowNumber()});
}

} // namespace
} // namespace quillet
