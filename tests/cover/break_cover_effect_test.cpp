// The effect on the cover: a photo scene that cannot prepare gives way to its
// drawn form, critical heat keeps an effect off or takes it away, a melting
// surface stays whole and gets the cover's look, and a carried show goes on
// with the same surfaces and clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/cover/counting_surface_support.h"
#include "core/cover_scene_fallback.h"
#include "cover/break_cover_screens.h"
#include "cover/break_cover_window.h"
#include "cover/break_cover_words.h"
#include "effects/fake_melting_surface.h"
#include "effects/power_monitor.h"
#include "platform/fake/fake_cover_window_system.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

// The fake screen gets this ID in SetUp and handed-over surfaces are keyed by it, so a surface
// under kID finds the covered screen and one under kID + 1 finds none.
constexpr std::uint32_t kID = 7;
const QString kEffects = QStringLiteral("effects");

using PlainSurface = testing::CountingSurface;

// Runs the real BreakCoverScreens on fake screens, a fake window system and a hand-driven clock.
// The scene factory notes each request in `asked` and keeps every surface it makes, so a test can
// still read a surface's counts after the cover has let go of it.
class CoverEffect : public ::testing::Test {
protected:
    // The order matters: the thermal files must be on disk before the PowerMonitor is built on
    // them, and the monitor must exist before a cover asks for it.
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Size and name are copied from Qt's own primary screen, so the fake description and the
        // QScreen the test runs on agree.
        ScreenInfo info = FakeScreens::plain(0, 0, screen->geometry().width(), screen->geometry().height(), kID);
        info.name = screen->name().toStdString();
        screens->set({info});

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder for each test name, so no test reads a temperature another one left behind.
        root = testing::throwawayHome() / "cover-heat" / test->name();
        std::filesystem::create_directories(root);
        // Values are thousandths of a degree, as in Linux sysfs: trips at 85, 95 and 105 °C. The
        // tests move between them: 45'000 is cool, 90'000 lies between passive and hot, and
        // 104'000 is past hot but still under the critical trip, yet is expected to count as
        // critical heat.
        write("trip_point_0_type", "passive\n");
        write("trip_point_0_temp", "85000\n");
        write("trip_point_1_type", "hot\n");
        write("trip_point_1_temp", "95000\n");
        write("trip_point_2_type", "critical\n");
        write("trip_point_2_temp", "105000\n");
        // `power` is still null here, so this only writes the first temperature and moves `uptime`
        // from 1000 to 1010.
        heat(45'000);
        // The uptime reader looks at the member on every call, so the steps made by heat() reach
        // the monitor.
        power = std::make_unique<PowerMonitor>(PowerMonitor::Readers {nullptr, MachineFiles(root), [this] { return uptime; }});

        BreakCoverScreens::Services services;
        services.screens = screens;
        services.windowSystem = system;
        services.clock = schedule.clock();
        services.schedule = schedule.schedule();
        // Read through `this` at each call, so a test can change `options` between two covers
        // without building a new BreakCoverScreens.
        services.displayOptions = [this] { return options; };
        // Effect clocks start at the manual clock's date, so an effect's time moves only when a
        // test advances the schedule.
        services.makeClock = [this] { return std::make_shared<EffectClock>(schedule.clock()->date()); };
        services.sceneOfVariant = [this](const SceneVariant& variant, const DisplayOptions&) {
            asked.push_back(variant);
            ScreenEffectScene s;
            s.name = std::string(variant.name());
            // Two seconds is what the heat tests count on: advancing by 2.1 or 3 seconds passes
            // the end of an exit.
            s.exitDuration = 2;
            // Only photo variants get a prepare step. It parks the callback instead of calling it,
            // so the scene stays undecided until a test calls `pending[n]`, and a test can do that
            // after the cover has been rebuilt.
            if (needsScreenPhoto(variant.kind))
                s.prepare = [this](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) {
                    pending.push_back(std::move(done));
                };
            // `melting` is looked at when a surface is made, so it has to be set before putUp().
            s.makeSurface = [this](const EffectScreen&, EffectClock&) -> std::shared_ptr<EffectSurface> {
                if (melting) {
                    auto surface = std::make_shared<FakeMeltingSurface>();
                    melters.push_back(surface);
                    return surface;
                }
                auto surface = std::make_shared<PlainSurface>();
                plains.push_back(surface);
                return surface;
            };
            return std::optional<ScreenEffectScene>(s);
        };
        services.power = [this] { return power.get(); };
        cover = std::make_unique<BreakCoverScreens>(services);
    }

    // Opening the stream truncates the file, so a new value replaces the old one whole.
    void write(const std::string& name, const std::string& text)
    {
        const auto path = root / "sys/class/thermal/thermal_zone0" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Read afresh, as the monitor's own timer would.
    void heat(long milli)
    {
        // Going through the file makes the monitor take the same path as on a real machine: write,
        // move the uptime on by ten seconds, then refresh. The refresh happens within this call,
        // so a cover that watches heat has reacted by the time it returns.
        write("temp", std::to_string(milli) + "\n");
        uptime += 10;
        if (power)
            power->refresh("test");
    }

    // Tones are left at their defaults here. A test that needs them, or a cover with no effect
    // named, fills in its own Build.
    void putUp(ScreenEffect effect, bool captureAllowed = true)
    {
        BreakCoverScreens::Build b;
        b.atOnce = true;
        b.effect = effect;
        b.captureAllowed = captureAllowed;
        b.words = &words;
        cover->putUp(b);
    }
    // Needs a cover that is up. Ask again after a rebuild, because removeAll() and putUp() replace
    // the windows.
    BreakCoverWindow& window() { return *cover->windows().at(0); }

    LogCapture log;
    ManualSchedule schedule {std::make_shared<ManualClock>(Duration::seconds(100))};
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeCoverWindowSystem> system = std::make_shared<FakeCoverWindowSystem>();
    std::filesystem::path root;
    double uptime = 1000;
    std::unique_ptr<PowerMonitor> power;
    DisplayOptions options;
    bool melting = false;
    std::vector<SceneVariant> asked;
    std::vector<ScreenEffectScene::Done> pending;
    std::vector<std::shared_ptr<PlainSurface>> plains;
    std::vector<std::shared_ptr<FakeMeltingSurface>> melters;
    BreakCoverWords words;
    // Declared last so it is destroyed first: its services capture `this`, and builds point at
    // `words`, so everything they reach must outlive it.
    std::unique_ptr<BreakCoverScreens> cover;
};

// Each case fails the parked preparation by hand and then expects a second request to the factory,
// this time for the drawn kind.
TEST_F(CoverEffect, APhotoSceneThatCannotPrepareGivesWayToItsDrawnForm)
{
    struct Case {
        ScreenEffect effect;
        bool reduceMotion;
        SceneKind photo;
        SceneKind drawn;
        // Whether the drawn variant is asked for as a still one. Only the rain case has reduced
        // motion on, and only it expects true, so the setting must survive the change of form.
        bool still;
    };
    const Case cases[] = {
        {ScreenEffect::realRipple, false, SceneKind::realRipple, SceneKind::drawnRipple, false},
        {ScreenEffect::rainOnGlass, true, SceneKind::rainOnRealGlass, SceneKind::paintedRainOnGlass, true},
        {ScreenEffect::cloudyFog, false, SceneKind::cloudyFogOverPhoto, SceneKind::cloudyFog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.effect));
        // The checks below index from 0, so the old cover and the records of the last case have to
        // go first. On the first pass there is no cover yet, and removeAll() has to cope with
        // that.
        cover->removeAll();
        asked.clear();
        pending.clear();
        plains.clear();
        options.reduceMotion = c.reduceMotion;
        putUp(c.effect);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, c.photo);
        ASSERT_EQ(pending.size(), 1u);
        // A reason passed to the callback means failure. The drawn form has no preparation to wait
        // for, so its request, surface and start all happen inside this call, with no time
        // advanced.
        pending[0]("no photo of the screen");
        EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Break cover: %1 can't play (no photo of the screen)")
                                               .arg(QString::fromUtf8(asked[0].name()))));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].kind, c.drawn);
        EXPECT_EQ(asked[1].still, c.still);
        // One surface in all: the photo scene failed before it got to make any.
        ASSERT_EQ(plains.size(), 1u);
        EXPECT_EQ(plains[0]->starts, 1);
        EXPECT_EQ(window().effectView(), plains[0]->view());
    }
}

// A preparation belongs to the build that started it. Its callback may arrive after that build is
// gone, and must then leave the current windows as they are.
TEST_F(CoverEffect, APhotoSceneThatFailsAfterARebuildDoesNotFallBackOntoTheNewWindows)
{
    putUp(ScreenEffect::realRipple);
    ASSERT_EQ(pending.size(), 1u);
    // A copy, so the callback of the first build can be called once that build has been removed.
    auto late = pending[0];
    cover->removeAll();
    putUp(ScreenEffect::snowfall);
    // Counted after the snowfall's own request, so only a fallback could raise it.
    const std::size_t before = asked.size();
    late("no photo of the screen");
    EXPECT_EQ(asked.size(), before) << "no fallback was asked for";
    ASSERT_EQ(plains.size(), 1u) << "only the snowfall";
    EXPECT_EQ(window().effectView(), plains[0]->view());
}

// The heat is raised before the cover goes up. `asked` staying empty shows that the check comes
// before any scene is requested, not after one has been built.
TEST_F(CoverEffect, AtCriticalHeatNoEffectStartsAndNoWatchRuns)
{
    heat(104'000);
    putUp(ScreenEffect::snowfall);
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Break cover: no effect, the Mac reports critical heat")));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(cover->hasEffect());
    EXPECT_FALSE(cover->watchesHeat());
    EXPECT_EQ(cover->windows().size(), 1u) << "the cover shows without it";
}

// Goes through both steps: 90 °C leaves the clock without a leaving time, 104 °C sets one, and the
// surface is stopped only when the two-second exit has run out.
TEST_F(CoverEffect, CriticalHeatWhilePlayingTakesTheEffectAwayAndTheBreakGoesOn)
{
    putUp(ScreenEffect::snowfall);
    ASSERT_EQ(plains.size(), 1u);
    ASSERT_TRUE(cover->watchesHeat());
    heat(90'000); // serious: it plays on
    EXPECT_EQ(cover->effectClock()->leaving(), std::nullopt);
    // Held here because the cover drops its effect at the end of the exit, and the clock's
    // finished state is read after that.
    const auto clock = cover->effectClock();
    heat(104'000);
    EXPECT_TRUE(log.contains(kEffects,
        QStringLiteral("Break cover: the effect leaves, the Mac reports critical heat; the break goes on")));
    EXPECT_TRUE(clock->leaving().has_value());
    EXPECT_EQ(plains[0]->leavings, 1);
    EXPECT_EQ(plains[0]->stops, 0) << "it leaves over its exit first";
    // Just past the two-second exit set in SetUp.
    schedule.advanceSeconds(2.1);
    EXPECT_EQ(plains[0]->stops, 1);
    EXPECT_TRUE(clock->isFinished());
    EXPECT_FALSE(cover->hasEffect());
    EXPECT_EQ(window().effectView(), nullptr);
    EXPECT_EQ(cover->windows().size(), 1u);
}

// The first effect's exit is still due when its build is removed. The three seconds advanced later
// run past that moment, and the end of the old exit must not stop the second surface.
TEST_F(CoverEffect, AnExitForHeatThatEndsAfterARebuildLeavesTheNewBuildAlone)
{
    putUp(ScreenEffect::snowfall);
    heat(104'000);
    cover->removeAll();
    // Cool again before the second putUp(), or that cover would start without an effect.
    heat(45'000);
    putUp(ScreenEffect::snowfall);
    ASSERT_EQ(plains.size(), 2u);
    schedule.advanceSeconds(3);
    EXPECT_EQ(plains[1]->stops, 0);
    EXPECT_TRUE(cover->hasEffect());
}

// A melting surface takes blur and tint itself, so its window stays at level 1 and the levels
// arrive as a CoverMeltLook.
TEST_F(CoverEffect, AMeltingSurfaceStaysWholeAndGetsTheCoversLook)
{
    melting = true;
    BreakCoverScreens::Build b;
    b.atOnce = true;
    b.effect = ScreenEffect::snowfall;
    b.words = &words;
    b.toneColour = LookRgb {0.5, 0.5, 0.5};
    b.toneDarken = 0.5;
    cover->putUp(b);
    ASSERT_EQ(melters.size(), 1u);
    EXPECT_EQ(melters[0]->melts, 1);
    EXPECT_EQ(melters[0]->starts, 1);
    EXPECT_EQ(window().effectLevel(), 1);

    BreakCoverTimeline::Levels levels;
    // Well away from 1, so an alpha passed on to the window would show in the check below.
    levels.effect = 0.3;
    levels.blur = 1;
    cover->applyLevels(levels, 0);
    EXPECT_EQ(window().effectLevel(), 1) << "the look reaches it, not the alpha";
    ASSERT_EQ(melters[0]->looks.size(), 1u);
    const CoverMeltLook look = melters[0]->looks[0];
    EXPECT_DOUBLE_EQ(look.blur, 1);
    // Darkening alone: a full tint of black.
    EXPECT_DOUBLE_EQ(look.tint, 0.5);
    // The grey toneColour does not show: the first channel is 0, not 0.5.
    EXPECT_FLOAT_EQ(look.colour[0], 0);
    cover->applyLevels(levels, 0);
    EXPECT_EQ(melters[0]->looks.size(), 1u) << "the same levels change nothing";
}

// The cover is rebuilt with no effect named, and the show then comes in through carryOver().
TEST_F(CoverEffect, ACarriedShowGoesOnWithTheSameSurfaceAndClock)
{
    putUp(ScreenEffect::snowfall, true);
    cover->removeAll();
    BreakCoverScreens::Build b;
    b.atOnce = true;
    b.words = &words;
    cover->putUp(b);

    auto plain = std::make_shared<PlainSurface>();
    auto melter = std::make_shared<FakeMeltingSurface>();
    EffectStage::HandedOver handed;
    handed.name = "Snowfall";
    // The second key matches no screen in the fixture, so that surface has no window to go to and
    // must be stopped rather than left running.
    handed.surfaces = {{kID, melter}, {kID + 1, plain}};
    // Started five seconds back, so a clock made afresh by the cover would have another start and
    // fail the comparison.
    handed.clock = std::make_shared<EffectClock>(schedule.clock()->date() - Duration::seconds(5));
    handed.exitDuration = 3;
    const WallDate started = handed.clock->start();
    QWidget* view = melter->view();
    ASSERT_TRUE(cover->carryOver(handed));
    EXPECT_EQ(window().effectView(), view) << "the same view, not a new one";
    EXPECT_EQ(melter->starts, 0) << "not restarted";
    EXPECT_EQ(melter->melts, 1);
    EXPECT_EQ(plain->stops, 1) << "no covered screen for it";
    EXPECT_EQ(cover->effectClock().get(), handed.clock.get());
    EXPECT_EQ(cover->effectClock()->start(), started);
    EXPECT_FALSE(cover->effectClock()->isFinished());
    EXPECT_TRUE(cover->watchesHeat());
    schedule.advanceSeconds(1);
    EXPECT_EQ(cover->effectClock()->start(), started) << "its clock runs on untouched";
}

// carryOver() still returns true here: the show is accepted and then leaves at once. Its length
// comes from the handed-over exitDuration of 1 second, not the 2 seconds of the factory's scenes,
// so 1.1 seconds is enough.
TEST_F(CoverEffect, AShowCarriedOverAtCriticalHeatLeaves)
{
    BreakCoverScreens::Build b;
    b.atOnce = true;
    b.words = &words;
    cover->putUp(b);
    // Raised after the cover is up but before there is an effect, so it is carryOver() that has to
    // notice the heat.
    heat(104'000);
    auto surface = std::make_shared<PlainSurface>();
    EffectStage::HandedOver handed;
    handed.name = "Snowfall";
    handed.surfaces = {{kID, surface}};
    handed.clock = std::make_shared<EffectClock>(schedule.clock()->date());
    handed.exitDuration = 1;
    ASSERT_TRUE(cover->carryOver(handed));
    EXPECT_TRUE(handed.clock->leaving().has_value());
    schedule.advanceSeconds(1.1);
    EXPECT_EQ(surface->stops, 1);
    EXPECT_FALSE(cover->hasEffect());
    EXPECT_FALSE(cover->watchesHeat());
}

} // namespace
} // namespace quillet
