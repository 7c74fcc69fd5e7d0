/*
 * Plays scenes on an EffectStage built over the rig's fakes and checks the log lines, the signpost
 * marks, the surfaces' journal and the Qt windows. The stage's time moves only when a test
 * advances the manual schedule, so waits are checked to the millisecond from both sides. play may
 * wait for the scene's prepare to answer and then makes a surface for each screen; the show ends
 * through stop at once, through leave after its exit, or through handOver with its surfaces still
 * running. StopReasons and FallbackTest are tables of cases; HeatTest adds a power monitor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "effects/power_monitor.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/recording_signposter.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;
using testing::StageRig;

const QString kEffects = QStringLiteral("effects");

class EffectStageTest : public ::testing::Test {
protected:
    // The signposter is one setting for the whole process, so TearDown clears it and the next test
    // starts without this one's recorder.
    void SetUp() override { Log::setSignposter(signposts); }
    void TearDown() override { Log::setSignposter(nullptr); }

    void advance(std::int64_t ms) { rig.schedule.advance(Duration::milliseconds(ms)); }
    // The log lines of the effects category, without the pacing lines.
    std::vector<QString> lines() const
    {
        std::vector<QString> out;
        for (const QString& line : log.messages(kEffects))
            if (!line.contains(QStringLiteral(" pacing: ")))
                out.push_back(line);
        return out;
    }
    std::vector<std::string> marks() const
    {
        std::vector<std::string> out;
        for (const auto& mark : signposts->marks()) {
            const char* kind = mark.kind == RecordingSignposter::Mark::Kind::event ? "event"
                : mark.kind == RecordingSignposter::Mark::Kind::begin             ? "begin"
                                                                                  : "end";
            out.push_back(std::string(kind) + " " + mark.name + ": " + mark.message);
        }
        return out;
    }

    std::shared_ptr<RecordingSignposter> signposts = std::make_shared<RecordingSignposter>();
    StageRig rig;
    LogCapture log;
    // Declared last, as it is built from the rig and, going first, is destroyed while the rig's
    // fakes and the log capture still exist.
    EffectStage stage {rig.services()};
};

TEST_F(EffectStageTest, AShowPlaysOnEveryScreenWithOneClockAndWindowsOverEachScreen)
{
    int changes = 0;
    QObject::connect(&stage, &EffectStage::changed, [&] { ++changes; });
    advance(0);
    stage.play(rig.scene());

    ASSERT_TRUE(stage.isPlaying());
    EXPECT_EQ(stage.playingName(), "Snowfall");
    EXPECT_FALSE(stage.isHeld());
    EXPECT_EQ(stage.showScreenCount(), 2u);
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(*rig.journal, ElementsAre("1: start", "2: start"));
    ASSERT_EQ(rig.made->size(), 2u);
    // Both views sit in windows that cover their screens (y-up 1600,0 is Qt's 1600,-800).
    QWidget* second = (*rig.made)[1]->view()->window();
    // The rig's screens measure y upwards. Screen 2 starts at 0 and is 800 high, so its top edge
    // is at 800, which is -800 where y runs downwards.
    EXPECT_EQ(second->geometry(), QRect(1600, -800, 1280, 800));
    EXPECT_TRUE(second->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(second->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(second->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(second->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ((*rig.made)[1]->view()->size(), QSize(1280, 800));
    EXPECT_TRUE(rig.holdsEsc());
    EXPECT_THAT(lines(), ElementsAre(QStringLiteral("Playing Snowfall on 2 screen(s), ready after 0 ms")));
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Snowfall pacing: Mac tier not set, long effect true, settles after 20 s false")));
    EXPECT_THAT(marks(), ElementsAre("event Effect requested: Snowfall", "begin Effect play: Snowfall"));

    stage.stop("the timer moved on");
    EXPECT_FALSE(stage.hasShow());
    EXPECT_EQ(stage.playingName(), std::nullopt);
    EXPECT_EQ(changes, 2);
    // The clock finishes before any surface is stopped, so a surface can still see the end. There
    // is one clock: the two entries are one signal heard by a listener for each surface.
    EXPECT_THAT(*rig.journal,
        ElementsAre("1: start", "2: start", "1: clock finished", "2: clock finished", "1: stop", "2: stop"));
    EXPECT_FALSE(rig.holdsEsc());
    // A Qt parent deletes its children, so a view left in the window would die with it.
    // RecordingSurface deletes its view itself when the view has no parent.
    EXPECT_EQ((*rig.made)[1]->view()->parent(), nullptr) << "the window gives its view back before it closes";
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: the timer moved on"));
    EXPECT_EQ(marks().back(), "end Effect play: the timer moved on");
}

// Every stop reason the stage raises itself, with what brings it about.
struct StopCase {
    const char* reason;
    // Null stands for the rig's plain scene. It is a function because the cases are made before
    // any fixture, and so before the rig a scene records into.
    std::function<ScreenEffectScene(StageRig&)> scene;
    std::function<void(EffectStage&, StageRig&)> act;
};

class StopReasons : public EffectStageTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopReasons, EndTheShowWithTheirReason)
{
    const StopCase& c = GetParam();
    stage.play(c.scene ? c.scene(rig) : rig.scene());
    c.act(stage, rig);
    // Not compared with nullopt, as after "replaced" another show is playing.
    EXPECT_NE(stage.playingName(), "Snowfall");
    const auto all = lines();
    const QString stopped = QStringLiteral("Stopped Snowfall: %1").arg(QString::fromUtf8(c.reason));
    // Counted over the whole log, since the stop line need not be the last: when a show is
    // replaced, the new one's lines follow. Exactly 1 also catches a stop reported twice.
    EXPECT_EQ(std::count(all.begin(), all.end(), stopped), 1) << stopped.toStdString();
}

ScreenEffectScene frozen(StageRig& rig)
{
    ScreenEffectScene scene = rig.scene();
    scene.freezesScreen = true;
    return scene;
}

INSTANTIATE_TEST_SUITE_P(Stage, StopReasons,
    ::testing::Values(
        StopCase {"replaced", nullptr, [](EffectStage& s, StageRig& r) { s.play(r.scene("Fireflies")); }},
        StopCase {"nothing to show",
            [](StageRig& r) {
                ScreenEffectScene scene = r.scene();
                scene.makeSurface = [](const EffectScreen&, EffectClock&) { return nullptr; };
                return scene;
            },
            [](EffectStage&, StageRig&) {}},
        StopCase {"couldn't start",
            [](StageRig& r) {
                ScreenEffectScene scene = r.scene();
                scene.prepare = [](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) {
                    // done is called before prepare returns, so the show has ended by the time
                    // play does and act has nothing left to do. The text given to done is logged
                    // in a line of its own, while the stop reason stays "couldn't start".
                    done("the photo came back empty");
                };
                return scene;
            },
            [](EffectStage&, StageRig&) {}},
        StopCase {"played once",
            [](StageRig& r) {
                ScreenEffectScene scene = r.scene();
                scene.playsFor = 6;
                return scene;
            },
            [](EffectStage&, StageRig& r) { r.schedule.advance(Duration::seconds(6)); }},
        StopCase {"Esc", nullptr,
            [](EffectStage&, StageRig& r) { r.hotKeys->press({HotKey::kEscapeKeyCode, 0}); }},
        StopCase {"screens changed", frozen,
            [](EffectStage&, StageRig& r) { r.setScreens({FakeScreens::plain(0, 0, 1920, 1080, 1)}); }},
        StopCase {"screen gone", nullptr,
            [](EffectStage&, StageRig& r) {
                // A live show waits 250 ms before it acts on a screen change, so an empty list
                // ends it only after that wait. The frozen case above needs no advance: it ends
                // with the change itself.
                r.setScreens({});
                r.schedule.advance(Duration::milliseconds(250));
            }},
        StopCase {"Mac going to sleep", nullptr, [](EffectStage& s, StageRig&) { s.systemWillSleep(); }},
        StopCase {"screens asleep", nullptr, [](EffectStage& s, StageRig&) { s.screensDidSleep(); }},
        StopCase {"Space changed", frozen, [](EffectStage&, StageRig& r) { r.input->desktopChanged(); }}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores in a test name, so "couldn't start"
        // becomes couldntstart. Reasons that differ only in other characters would collide, and
        // names have to be unique.
        std::string name;
        for (const char* c = info.param.reason; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(EffectStageTest, AReplacedShowIsLoggedAsStoppedBeforeTheNewRequestFindsNoScreen)
{
    stage.play(rig.scene());
    // No screen has the ID 99. The running show is gone all the same, because it is stopped before
    // the screens for the new request are looked up.
    stage.play(rig.scene("Fireflies"), 99);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_THAT(lines(),
        ElementsAre(QStringLiteral("Playing Snowfall on 2 screen(s), ready after 0 ms"),
            QStringLiteral("Stopped Snowfall: replaced"), QStringLiteral("Not playing Fireflies: no screen")));
}

TEST_F(EffectStageTest, APreviewPlaysOnItsOneScreenWithoutEsc)
{
    // After the scene come the display, the fallback scene and the preview flag. Tests below go on
    // with the shortcut flag and the second at which a show is held.
    stage.play(rig.scene(), 2, std::nullopt, true);
    EXPECT_EQ(stage.showScreenCount(), 1u);
    EXPECT_TRUE(stage.showIsPreview());
    EXPECT_FALSE(rig.holdsEsc());
    EXPECT_FALSE(stage.canHandOver());
}

TEST_F(EffectStageTest, AHeldPreviewGetsNoWatchersNoEscAndIsNeverHandedOver)
{
    rig.schedule.advance(Duration::seconds(5));
    // The 3.0 holds the show at its third second: the clock's start is put 3 s before the request,
    // whatever the time of the request is.
    stage.play(rig.scene(), std::nullopt, std::nullopt, true, false, 3.0);
    EXPECT_TRUE(stage.isHeld());
    // Without watches no click or key can reach the stage, which is why the two inputs at the end
    // change nothing.
    EXPECT_EQ(rig.input->pressWatches(), 0u);
    EXPECT_EQ(rig.input->keyWatches(), 0u);
    EXPECT_FALSE(rig.holdsEsc());
    EXPECT_FALSE(stage.canHandOver());
    EXPECT_EQ(stage.handOver(), std::nullopt);
    // Its clock started 3 s back.
    const EffectClock& clock = *(*rig.made)[0]->clock;
    EXPECT_DOUBLE_EQ(clock.requested().secondsSince(clock.start()), 3);
    rig.input->click(10, 10);
    rig.input->key();
    EXPECT_TRUE(stage.isPlaying());
}

TEST_F(EffectStageTest, AShortcutShowTakesEscButIsNeverHandedOver)
{
    stage.play(rig.scene(), std::nullopt, std::nullopt, false, true);
    EXPECT_TRUE(stage.showIsByShortcut());
    EXPECT_TRUE(rig.holdsEsc());
    EXPECT_FALSE(stage.canHandOver());

    stage.play(rig.scene());
    EXPECT_TRUE(stage.canHandOver());
}

TEST_F(EffectStageTest, LeavingWhilePreparingStopsAtOnceWithoutALeavingLine)
{
    ScreenEffectScene scene = rig.scene();
    ScreenEffectScene::Done pending;
    scene.prepare = [&](const std::vector<EffectScreen>& screens, ScreenEffectScene::Done done) {
        EXPECT_EQ(screens.size(), 2u);
        // Keeping done unanswered holds the show in preparation: isPlaying is true, but no surface
        // exists yet. done takes nullopt for ready or a text saying what failed.
        pending = std::move(done);
    };
    stage.play(scene);
    EXPECT_TRUE(stage.isPlaying());
    EXPECT_EQ(stage.showScreenCount(), 0u);
    stage.leave("click");
    EXPECT_FALSE(stage.hasShow());
    // With nothing on screen there is no exit to run, so leave ends the show directly and the
    // reason goes into the stop line.
    EXPECT_THAT(lines(), ElementsAre(QStringLiteral("Stopped Snowfall: click")));
    EXPECT_THAT(marks(), ElementsAre("event Effect requested: Snowfall")) << "no interval, as it never came up";

    // A late answer finds the show gone.
    pending(std::nullopt);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_TRUE(rig.made->empty());
}

TEST_F(EffectStageTest, TheExitRunsItsFullLengthAndGivesEscUpAtItsStart)
{
    ScreenEffectScene scene = rig.scene();
    scene.exitDuration = 2.5;
    stage.play(scene);
    ASSERT_TRUE(rig.holdsEsc());

    stage.leave("click");
    // During the exit isPlaying is already false while hasShow stays true, so only hasShow tells
    // whether the stage still has something up.
    EXPECT_FALSE(stage.isPlaying());
    EXPECT_TRUE(stage.hasShow());
    EXPECT_FALSE(rig.holdsEsc());
    EXPECT_FALSE(stage.canHandOver());
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (2.50 s): click"));
    EXPECT_EQ(std::count(rig.journal->begin(), rig.journal->end(), "1: leaving"), 1);
    stage.leave("scroll");
    EXPECT_EQ(std::count(rig.journal->begin(), rig.journal->end(), "1: leaving"), 1) << "a second leave does nothing";

    // The clock belongs to the show, so this reference is good only until the show ends and is not
    // used after the last advance.
    const EffectClock& clock = *(*rig.made)[0]->clock;
    EXPECT_DOUBLE_EQ(clock.presence(clock.leaving()->start + Duration::milliseconds(1250)), 0.5);
    // 2499 ms is one short of the exit's length, so the next millisecond has to be the one that
    // ends the show.
    advance(2499);
    EXPECT_TRUE(stage.hasShow());
    EXPECT_FALSE(clock.isFinished());
    advance(1);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_EQ(std::count(rig.journal->begin(), rig.journal->end(), "1: clock finished"), 1);
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: click"));
}

TEST_F(EffectStageTest, EscWaitsWhileOurTextFieldHasTheKeyboard)
{
    stage.ownsKeyboard = true;
    stage.play(rig.scene());
    EXPECT_FALSE(rig.holdsEsc());
    stage.ownsKeyboard = false;
    // ownsKeyboard is a plain value the stage does not watch, so a change during a show takes
    // effect only through updateEscape.
    stage.updateEscape();
    EXPECT_TRUE(rig.holdsEsc());
}

TEST_F(EffectStageTest, ARefusedEscLeavesTheShowPlayingWithoutIt)
{
    rig.hotKeys->failing = HotKeyError::taken;
    stage.play(rig.scene());
    EXPECT_TRUE(stage.isPlaying());
    EXPECT_FALSE(stage.escape().isRegistered());
    // No Esc, so a click brings up no notice that would promise one.
    rig.input->click(100, 100);
    EXPECT_FALSE(stage.notice().isShowing());
}

struct FallbackCase {
    bool preview;
    int fellBack;
};

class FallbackTest : public EffectStageTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, AFailedPreparationPlaysTheFallbackWithTheSameRequest)
{
    int fellBack = 0;
    stage.onFellBack = [&] { ++fellBack; };
    ScreenEffectScene scene = rig.scene("Real ripple");
    scene.prepare = [](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) {
        done("the photo came back empty");
    };
    // The fallback has to take over the display and the preview flag of this request, not the
    // defaults: display 2 alone is asked for, and 2 is where the drawn one appears.
    stage.play(scene, 2, rig.scene("Drawn ripple"), GetParam().preview, false);

    EXPECT_EQ(stage.playingName(), "Drawn ripple");
    EXPECT_EQ(stage.showIsPreview(), GetParam().preview);
    EXPECT_EQ(stage.showScreenCount(), 1u);
    EXPECT_EQ((*rig.made)[0]->displayID, 2u);
    EXPECT_EQ(fellBack, GetParam().fellBack);
    EXPECT_THAT(lines(),
        ElementsAre(QStringLiteral("Real ripple couldn't start: the photo came back empty"),
            QStringLiteral("Stopped Real ripple: couldn't start"), QStringLiteral("Playing Drawn ripple instead"),
            QStringLiteral("Playing Drawn ripple on 1 screen(s), ready after 0 ms")));
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
}

INSTANTIATE_TEST_SUITE_P(Stage, FallbackTest, ::testing::Values(FallbackCase {false, 1}, FallbackCase {true, 0}));

TEST_F(EffectStageTest, AStoppedShowsClockIsFinishedAHandedOverOneKeepsRunning)
{
    ScreenEffectScene scene = rig.scene();
    scene.exitDuration = 3;
    stage.play(scene);
    auto handed = stage.handOver();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->name, "Snowfall");
    EXPECT_EQ(handed->exitDuration, 3);
    ASSERT_EQ(handed->surfaces.size(), 2u);
    // surfaces is keyed by display ID, so at(2) is the second screen, which made holds at index 1.
    EXPECT_EQ(handed->surfaces.at(2).get(), (*rig.made)[1].get());
    EXPECT_FALSE(handed->clock->isFinished());
    EXPECT_FALSE(handed->clock->leaving());
    // The surfaces go over still running, without a stop and with a clock that is neither finished
    // nor leaving. The exit's length travels with them for a later ending.
    EXPECT_EQ((*rig.made)[0]->stops, 0);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_FALSE(rig.holdsEsc());
    EXPECT_EQ((*rig.made)[0]->view()->parent(), nullptr) << "the cover puts the views in its own windows";
    EXPECT_EQ(lines().back(), QStringLiteral("Handed Snowfall over to the break's cover"));
    EXPECT_EQ(marks().back(), "end Effect play: handed to the cover");
    stage.stop("too late");
    EXPECT_EQ(lines().back(), QStringLiteral("Handed Snowfall over to the break's cover"));

    stage.play(rig.scene());
    auto second = (*rig.made)[2];
    stage.stop("the timer moved on");
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(std::count(rig.journal->begin(), rig.journal->end(), "1: clock finished"), 1)
        << "only the stopped show's clock finished";
}

TEST_F(EffectStageTest, PlayedOnceCountsFromTheWindowsNotTheRequest)
{
    ScreenEffectScene scene = rig.scene();
    scene.playsFor = 6;
    scene.prepare = [this](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) {
        // Ready 2 s after the request.
        rig.schedule.schedule()(Duration::seconds(2), Duration::zero(), [done] { done(std::nullopt); });
    };
    stage.play(scene);
    advance(2000);
    EXPECT_EQ(lines().front(), QStringLiteral("Playing Snowfall on 2 screen(s), ready after 2000 ms"));
    // Up at 2000 ms, the show is due to end 6 s later at 8000. After 2000 + 5999 = 7999 ms it
    // still plays; counted from the request it would have ended at 6000.
    advance(5999);
    EXPECT_TRUE(stage.isPlaying());
    advance(1);
    EXPECT_FALSE(stage.hasShow());
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: played once"));
}

TEST_F(EffectStageTest, TheReadyTimeIsCountedInWholeMilliseconds)
{
    ScreenEffectScene scene = rig.scene();
    scene.prepare = [this](const std::vector<EffectScreen>&, ScreenEffectScene::Done done) {
        // 1.001 has no exact double: times 1000 it comes to 1000.9999999999999, which cut to an
        // integer would be logged as 1000 ms.
        rig.schedule.schedule()(Duration::milliseconds(1001), Duration::zero(), [done] { done(std::nullopt); });
    };
    stage.play(scene);
    advance(1001);
    EXPECT_EQ(lines().front(), QStringLiteral("Playing Snowfall on 2 screen(s), ready after 1001 ms"));
}

TEST_F(EffectStageTest, TwoScreenChangesWithinAQuarterSecondRebuildOnce)
{
    stage.play(rig.scene());
    ASSERT_EQ(rig.made->size(), 2u);
    rig.setScreens({FakeScreens::plain(0, 0, 1920, 1080, 1), FakeScreens::plain(1920, 0, 1280, 800, 2)});
    // The second change restarts the wait of 250 ms. The changes come at 0 and 100, so the rebuild
    // is due at 350: nothing has happened yet at 100 + 249 = 349.
    advance(100);
    rig.setScreens({FakeScreens::plain(0, 0, 2560, 1440, 1), FakeScreens::plain(2560, 0, 1280, 800, 2)});
    advance(249);
    EXPECT_EQ(rig.made->size(), 2u);
    advance(1);
    // Screen 1 changed size: a new surface; screen 2 only moved: its window moved.
    ASSERT_EQ(rig.made->size(), 3u);
    // Index 0 is screen 1's old surface, 1 is screen 2's, kept through the move, and 2 is the new
    // one for screen 1.
    EXPECT_EQ((*rig.made)[0]->stops, 1);
    EXPECT_EQ((*rig.made)[1]->stops, 0);
    EXPECT_EQ((*rig.made)[2]->view()->size(), QSize(2560, 1440));
    EXPECT_EQ((*rig.made)[2]->view()->window()->geometry(), QRect(0, -1440, 2560, 1440));
    EXPECT_EQ((*rig.made)[1]->view()->window()->geometry(), QRect(2560, -800, 1280, 800));
    EXPECT_TRUE(stage.isPlaying());

    // One of two screens goes: its window closes and the show plays on.
    rig.setScreens({FakeScreens::plain(0, 0, 2560, 1440, 1)});
    advance(250);
    EXPECT_EQ(stage.showScreenCount(), 1u);
    EXPECT_EQ((*rig.made)[1]->stops, 1);
    EXPECT_TRUE(stage.isPlaying());
}

TEST_F(EffectStageTest, AFrozenShowIgnoresAScreenChangeThatChangesNothing)
{
    stage.play(frozen(rig));
    // The same list again. A frozen show checks whether the screens differ rather than ending at
    // each notice, and the full second also outlasts the 250 ms wait.
    rig.setScreens(rig.screens->screens());
    advance(1000);
    EXPECT_TRUE(stage.isPlaying());
    rig.setScreens({FakeScreens::plain(0, 0, 1600, 900, 1)});
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: screens changed"));
}

TEST_F(EffectStageTest, ASpaceChangeEndsOnlyAFrozenShowWhileSleepEndsEvenAPreview)
{
    stage.play(rig.scene());
    rig.input->desktopChanged();
    EXPECT_TRUE(stage.isPlaying());
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    stage.systemWillSleep();
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: Mac going to sleep"));
}

TEST_F(EffectStageTest, APreviewLeavesOnAClickAScrollOnlyWhenFrozenAndALaterKey)
{
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    rig.input->scroll();
    EXPECT_TRUE(stage.isPlaying()) << "scrolling does not end a live preview";
    rig.input->click(5, 5);
    EXPECT_FALSE(stage.isPlaying());
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (1.00 s): click"));
    // Lets the exit of 1 s run out, so that the next play meets an empty stage and logs no
    // replacement.
    advance(1000);

    stage.play(frozen(rig), std::nullopt, std::nullopt, true);
    rig.input->scroll();
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (1.00 s): scroll"));
    advance(1000);

    // A key at the very moment of the request belongs to the request.
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    rig.input->key();
    EXPECT_TRUE(stage.isPlaying());
    advance(300);
    rig.input->key();
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (1.00 s): key press"));
    advance(1000);
    // Watches are given back when a show ends; one left over would go on hearing input for no
    // show.
    EXPECT_EQ(rig.input->keyWatches(), 0u);
    EXPECT_EQ(rig.input->pressWatches(), 0u);
}

TEST_F(EffectStageTest, KeysTypedIntoOurOwnTextFieldDoNotEndAPreview)
{
    bool typing = true;
    WallDate releasedAt;
    // Gives the latest moment at which our field had the keyboard: now while typing, afterwards
    // the time it let go. A key ends the preview only when it comes after that moment.
    stage.ownKeyboardUntil = [&]() -> std::optional<WallDate> {
        return typing ? rig.schedule.clock()->date() : releasedAt;
    };
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    // Well past the request, so the keys below are ignored because of the field and not because of
    // the request.
    advance(500);
    rig.input->key();
    EXPECT_TRUE(stage.isPlaying());
    typing = false;
    releasedAt = rig.schedule.clock()->date();
    rig.input->key(); // the same instant the field let go
    EXPECT_TRUE(stage.isPlaying());
    advance(200);
    rig.input->key();
    EXPECT_FALSE(stage.isPlaying());
}

TEST_F(EffectStageTest, AClickDuringARealShowShowsTheNoticeOnTheClickedScreen)
{
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    rig.input->click(2000, 400);
    EXPECT_FALSE(stage.notice().isShowing()) << "a preview just leaves";
    advance(1000);

    stage.displayOptions = [] { return DisplayOptions {false, true, false, false}; };
    stage.play(rig.scene());
    rig.input->click(2000, 400);
    ASSERT_TRUE(stage.notice().isShowing());
    EXPECT_TRUE(stage.isPlaying()) << "a click does not end a real show";
    EXPECT_TRUE(stage.notice().model().options().reduceTransparency);
    const QRect frame = stage.notice().window()->geometry();
    // Centred on screen 2 (Qt: 1600,-800 1280x800).
    EXPECT_NEAR(frame.center().x(), 1600 + 640, 1);
    // -800 plus half of 800 is -400. QRect::center rounds to a whole pixel, hence the margin of 1.
    EXPECT_NEAR(frame.center().y(), -400, 1);
    EXPECT_EQ(rig.announcer->spoken, QStringList {QStringLiteral("Press Esc to quit this effect")});

    rig.input->click(-500, -500); // outside every screen
    EXPECT_EQ(rig.announcer->spoken.size(), 1);
    stage.leave("shortcut");
    EXPECT_FALSE(stage.notice().isShowing()) << "leaving fades it out";
    EXPECT_TRUE(stage.notice().isShown());
    // isShowing turns false as the fade starts and isShown only when it is over. 400 ms is well
    // inside the 1 s exit, so the notice does not wait for the show to end.
    advance(400);
    EXPECT_FALSE(stage.notice().isShown());
}

class HeatTest : public EffectStageTest {
protected:
    void SetUp() override
    {
        EffectStageTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = testing::throwawayHome() / "heat" / info->name();
        write("/sys/class/thermal/thermal_zone0/trip_point_0_type", "critical\n");
        // Linux gives temperatures here in thousandths of a degree Celsius: the critical point is
        // 100 degrees, and the zone starts at 45.
        write("/sys/class/thermal/thermal_zone0/trip_point_0_temp", "100000\n");
        zone(45'000);
        // The monitor reads the uptime through the lambda, so a test moves its time by changing
        // the member.
        power = std::make_unique<PowerMonitor>(PowerMonitor::Readers {nullptr, MachineFiles(root), [this] { return uptime; }});
        stage.power = power.get();
    }
    void write(const std::string& machinePath, const std::string& text)
    {
        // Drops the leading slash. Joining root with an absolute path would give the absolute path
        // alone, and the text would go to the real machine's files.
        const auto path = root / machinePath.substr(1);
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before the monitor reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    void zone(long milli) { write("/sys/class/thermal/thermal_zone0/temp", std::to_string(milli) + "\n"); }

    std::filesystem::path root;
    double uptime = 1000;
    std::unique_ptr<PowerMonitor> power;
};

TEST_F(HeatTest, CriticalHeatDuringAShowMakesItLeave)
{
    stage.play(rig.scene());
    ASSERT_TRUE(stage.isPlaying());
    zone(101'000);
    uptime += 5;
    power->refresh("heat state changed");
    EXPECT_FALSE(stage.isPlaying());
    // Searched for, not taken as the last line, because the monitor logs into the same category.
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Leaving (1.00 s): the Mac reports critical heat")));
    advance(1000);
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Stopped Snowfall: the Mac reports critical heat")));
    // The monitor heard the show come and go.
    const auto all = lines();
    EXPECT_NE(std::find_if(all.begin(), all.end(), [](const QString& l) { return l.startsWith(QStringLiteral("Snowfall started")); }), all.end());
    EXPECT_NE(std::find_if(all.begin(), all.end(), [](const QString& l) { return l.startsWith(QStringLiteral("Snowfall stopped")); }), all.end());
}

TEST_F(HeatTest, TheMonitorHearsAShowGoAlsoWhileSignpostsAreOff)
{
    // false switches the recorder off. The monitor has to be told of a show's start and end apart
    // from the signposts, or it would miss them whenever those are off.
    auto quiet = std::make_shared<RecordingSignposter>(false);
    Log::setSignposter(quiet);
    stage.play(rig.scene());
    stage.stop("the timer moved on");
    const auto all = lines();
    auto has = [&](const char* start) {
        return std::any_of(all.begin(), all.end(), [&](const QString& l) { return l.startsWith(QLatin1String(start)); });
    };
    EXPECT_TRUE(has("Snowfall started"));
    EXPECT_TRUE(has("Snowfall stopped"));
    EXPECT_TRUE(quiet->marks().empty());
}

TEST_F(HeatTest, CriticalHeatWhenTheShowComesUpMakesItLeaveAtOnce)
{
    zone(101'000);
    uptime += 5;
    // Nothing calls refresh here, so the stage itself has to bring about the new reading as the
    // show comes up.
    stage.play(rig.scene());
    EXPECT_FALSE(stage.isPlaying());
    EXPECT_TRUE(stage.hasShow());
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (1.00 s): the Mac reports critical heat"));
}

TEST_F(EffectStageTest, ClockRulesFollowTheHardwareProfile)
{
    HardwareProfile roomy;
    roomy.ramBytes = 16ull << 30;
    roomy.fan = FanVerdict {};
    stage.hardware = roomy;
    const bool roomyTier = roomy.tier() == HardwareTier::roomy;
    EXPECT_EQ(stage.makeClock()->settles(), !roomyTier);
    EXPECT_TRUE(stage.makeClock()->isLong());

    HardwareProfile tight;
    tight.ramBytes = 8ull << 30;
    stage.hardware = tight;
    EXPECT_TRUE(stage.makeClock()->settles());
    ScreenEffectScene scene = rig.scene();
    // 4 s makes the scene a short one: the pacing line says long effect false, where a scene with
    // no set length, as in the first test, says true.
    scene.playsFor = 4;
    stage.play(scene);
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Snowfall pacing: Mac tier tight, long effect false, settles after 20 s true")));
}

TEST_F(EffectStageTest, OpacityAndLevelReachEveryWindowOfTheShow)
{
    // Set before the show, so the window has to come up at the bottom; the later call changes the
    // flags of the same window while it is up.
    stage.setBehindWindows(true);
    stage.play(rig.scene());
    QWidget* window = (*rig.made)[0]->view()->window();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    stage.setOpacity(0.5);
    // Qt keeps window opacity in steps of 1/255, so 0.5 does not come back exactly.
    EXPECT_NEAR(window->windowOpacity(), 0.5, 0.01);
    stage.setBehindWindows(false);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));

    stage.hideFromCapture = true;
    stage.applyHideFromCapture();
    stage.applyHideFromCapture();
    const auto app = log.messages(QStringLiteral("app"));
    EXPECT_EQ(std::count(app.begin(), app.end(), QStringLiteral("Hide from capture is not available on this system")), 1);
    EXPECT_TRUE(stage.notice().hideFromCapture);
}

TEST_F(EffectStageTest, WithoutACompositorAClearEffectIsDrawnOverAStillOfItsScreen)
{
    rig.compositor = false;
    std::vector<std::uint32_t> asked;
    EffectStage still {[&] {
        auto s = rig.services();
        s.stillOfScreen = [&](std::uint32_t id) -> std::optional<QImage> {
            asked.push_back(id);
            // Screen 2 has no still to give, so one show covers both outcomes: a window over a
            // still and a window over black.
            if (id == 2)
                return std::nullopt;
            QImage image(16, 9, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        return s;
    }()};
    still.play(rig.scene());
    EXPECT_THAT(asked, ElementsAre(1u, 2u));
    auto* first = qobject_cast<OverlayWindow*>((*rig.made)[0]->view()->window());
    auto* second = qobject_cast<OverlayWindow*>((*rig.made)[1]->view()->window());
    ASSERT_TRUE(first && second);
    // Without a compositor nothing blends a translucent window with the desktop, so the window is
    // opaque and shows the still in its place.
    EXPECT_FALSE(first->isTranslucent());
    EXPECT_TRUE(first->hasStill());
    EXPECT_FALSE(second->hasStill());
    EXPECT_TRUE(log.contains(kEffects, QStringLiteral("Snowfall: no compositor and no still of the screen, so it plays over black")));

    // A scene drawn over its own photo needs none.
    asked.clear();
    still.play(frozen(rig));
    EXPECT_TRUE(asked.empty());
}

TEST_F(EffectStageTest, WithoutACompositorAShowOverAStillEndsAsAFrozenOneDoes)
{
    rig.compositor = false;
    // The scene is not marked as frozen; the missing compositor alone makes a scroll, a Space
    // change and a screen change count as for a frozen one.
    stage.play(rig.scene(), std::nullopt, std::nullopt, true);
    rig.input->scroll();
    EXPECT_EQ(lines().back(), QStringLiteral("Leaving (1.00 s): scroll"));
    advance(1000);

    stage.play(rig.scene());
    rig.input->desktopChanged();
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: Space changed"));

    stage.play(rig.scene());
    rig.setScreens({FakeScreens::plain(0, 0, 1920, 1080, 1)});
    EXPECT_EQ(lines().back(), QStringLiteral("Stopped Snowfall: screens changed"));
}

} // namespace
} // namespace quillet
