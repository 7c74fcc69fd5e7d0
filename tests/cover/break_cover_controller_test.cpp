/*
 * Runs the real cover controller on a manual clock over fake screens, hot keys and system events,
 * then checks its state, its log lines and the calls the fakes recorded. A test puts the real
 * focus engine into a break or near the end of a focus, shows the cover, and moves time on with
 * Rig::until, which counts from when the cover was shown. Order matters: the controller refuses to
 * show in its first five seconds, so a Rig lets that time pass before the test starts. Fades and
 * scene preparations finish when the test calls their callback, which lets it act in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/break_cover_quote.h"
#include "core/break_cover_timeline.h"
#include "core/focus_engine.h"
#include "cover/break_cover_controller.h"
#include "cover/break_cover_lock.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "signals/hot_key.h"
#include "tests/cover/fake_cover_screens_support.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using Port = BreakCoverScreensPort;

// A controller on a manual clock over the fake screens, a real stage on fake
// screens, fake hot keys and a real engine. Esc ends a break as the program
// does: the engine skips it and the director ends the cover with its fade.
struct Rig {
    // `sinceMade`: seconds from the controller's making to the test.
    explicit Rig(FocusPlan plan = FocusPlan(25, 5, 15, 4, true), double sinceMade = 5) : engine(clock, plan)
    {
        // Gives each Rig its own lock file, so one made earlier in the same process can't keep a
        // later one from showing.
        static int count = 0;
        lockFile = testing::throwawayHome() / ("locks-" + std::to_string(++count)) / "break-cover.lock";
        BreakCoverController::Services s;
        s.clock = clock;
        s.schedule = schedule.schedule();
        s.hotKeys = hotKeys;
        // The controller owns this port, but the port shares its state with the Rig, so tests can
        // read the calls and change the answers while the cover is up.
        s.screens = std::make_unique<FakeCoverScreens>(screens);
        s.stage = &stage;
        // Brings the engine up to the manual clock before handing out a copy, so the controller
        // never reads a phase or a remaining time from before the last move.
        s.engine = [this] {
            engine.advance();
            return engine;
        };
        // Counts every request, but skips and fades only during a break. It uses `cover`, which is
        // assigned further down; that works because the callback runs only once the controller is
        // in use.
        s.endBreak = [this] {
            ++endBreaks;
            if (isBreak(engine.phase())) {
                ASSERT_TRUE(engine.handle(FocusCommand::skip));
                cover->end(false);
            }
        };
        s.announcer = announcer;
        // These callbacks read the Rig's members when called, not when wired, so a test can change
        // pomodoro, quotes, camera or microphone after construction.
        s.displayOptions = [this] { return options; };
        s.isPomodoro = [this] { return pomodoro; };
        s.showsQuote = [this] { return quotes; };
        s.dayProgress = [] { return DayProgress {2, 8}; };
        s.yieldToBreakCover = [this] { ++yields; };
        s.setCoverWordsShow = [this](bool shows) { wordsShow.push_back(shows); };
        s.lockFile = lockFile;
        // The checks are the watchdog's own test's; here only whether it runs.
        s.watchdog = {[this] { return clock->now().toSeconds(); }, [] {}, false};
        s.systemEvents = &events;
        s.updateTimer = [this] {
            ++timerUpdates;
            engine.advance();
        };
        s.cameraInUse = [this] { return camera; };
        s.microphoneInUse = [this] { return microphone; };
        cover = std::make_unique<BreakCoverController>(std::move(s));
        // Must come after the controller is made, since its launch delay counts from there.
        advance(sinceMade);
    }

    void advance(double seconds) { schedule.advanceSeconds(seconds); }
    // Asks the controller's own rules, so the count follows their start point. Coming back from
    // sleep sets it to 6 rather than 0, and until() then works from that.
    double sinceShown() const { return cover->rules().sinceShown(clock->now().toSeconds()); }
    // Moves on until just after the tick `seconds` after the cover was shown.
    void until(double seconds) { advance(seconds + 0.001 - sinceShown()); }

    void show(std::optional<ScreenEffect> effect = ScreenEffect::snowfall) { cover->show({effect, false, true}); }
    // A break that has just begun.
    void inBreak()
    {
        // Starts a focus and skips it. No time passes, so the break still has its full length.
        ASSERT_TRUE(engine.handle(FocusCommand::start));
        ASSERT_TRUE(engine.handle(FocusCommand::skip));
        ASSERT_TRUE(isBreak(engine.phase()));
    }
    // A focus `left` seconds from its end.
    void focusLeft(double left)
    {
        ASSERT_TRUE(engine.handle(FocusCommand::start));
        // Moves the clock straight to the wanted moment. With a 25-minute focus and 12.4 s to
        // leave, that is 1487.6 s, after which the engine is brought up to date.
        clock->advance(engine.remaining() - Duration::fromSeconds(left));
        engine.advance();
    }

    std::vector<QString> lines() const { return log.messages(QStringLiteral("effects")); }
    int count(const QString& line) const
    {
        const auto all = lines();
        return int(std::count(all.begin(), all.end(), line));
    }
    // Asks the fake hot keys what is really held, as a check independent of the controller's own
    // escapeRegistered().
    bool holdsEsc() const
    {
        const auto held = hotKeys->held();
        return std::find(held.begin(), held.end(), HotKeyCombination {HotKey::kEscapeKeyCode, 0}) != held.end();
    }

    // The order of these members matters. The stage rig comes before the clock, schedule and hot
    // keys taken from it, and the clock before the engine built on it. The cover comes last, so it
    // is destroyed first, while everything its services point to is still alive.
    LogCapture log;
    testing::StageRig stageRig;
    ManualSchedule& schedule = stageRig.schedule;
    std::shared_ptr<ManualClock> clock = stageRig.schedule.clock();
    std::shared_ptr<FakeHotKeys> hotKeys = stageRig.hotKeys;
    EffectStage stage {stageRig.services()};
    std::shared_ptr<FakeCoverScreens::State> screens = std::make_shared<FakeCoverScreens::State>();
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    FocusEngine engine;
    DisplayOptions options;
    bool pomodoro = false;
    bool quotes = true;
    int endBreaks = 0;
    int yields = 0;
    std::vector<bool> wordsShow;
    fs::path lockFile;
    FakeSystemEvents events;
    int timerUpdates = 0;
    bool camera = false;
    bool microphone = false;
    std::unique_ptr<BreakCoverController> cover;
};

const QString kGoneAtOnce = QStringLiteral("Break cover gone: at once");

TEST(BreakCoverControllerShow, NotInTheFirstFiveSecondsAfterLaunch)
{
    // The limit itself counts as late enough: 4.9 s is refused and 5.0 s shows. A refusal builds
    // no windows and takes no lock.
    for (const double at : {4.9, 5.0}) {
        SCOPED_TRACE(at);
        Rig rig(FocusPlan(25, 5, 15, 4, true), at);
        rig.inBreak();
        rig.show();
        const bool shown = at >= 5.0;
        EXPECT_EQ(rig.cover->isShowing(), shown);
        EXPECT_EQ(rig.count(QStringLiteral("Break cover: not right after the app opened")), shown ? 0 : 1);
        EXPECT_EQ(rig.screens->builds.size(), shown ? 1u : 0u);
        EXPECT_EQ(rig.cover->holdsLock(), shown);
    }
}

TEST(BreakCoverControllerShow, TakesTheLockAndNothingWhileAnotherProcessHoldsIt)
{
    Rig rig;
    // The Rig only names the path. The outside command needs the directory to exist before it can
    // open the lock file.
    fs::create_directories(rig.lockFile.parent_path());
    // Another process holds the lock until its input ends; -o: only flock itself holds it.
    QProcess holder;
    holder.start(QStringLiteral("flock"),
        {QStringLiteral("-o"), QString::fromStdString(rig.lockFile.string()), QStringLiteral("cat")});
    ASSERT_TRUE(holder.waitForStarted());
    // A started process need not hold the lock yet, so this polls until taking it fails. An
    // attempt that succeeds is dropped at once and doesn't keep the lock itself.
    ASSERT_TRUE(testing::becomes([&] { return !BreakCoverLock::take(rig.lockFile); }));

    rig.inBreak();
    rig.show();
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: another copy is covering the screen")), 1);
    EXPECT_TRUE(rig.screens->builds.empty());
    // Closing the input ends cat, then flock, which frees the lock.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished());

    // The earlier refusal leaves nothing behind, so the same controller can show as soon as the
    // lock is free.
    rig.show();
    ASSERT_TRUE(rig.cover->isShowing());
    EXPECT_TRUE(rig.cover->holdsLock());
    EXPECT_FALSE(BreakCoverLock::take(rig.lockFile));
    // A second show of the same process while it shows does nothing.
    rig.show(ScreenEffect::fireflies);
    EXPECT_EQ(rig.screens->builds.size(), 1u);
    EXPECT_EQ(rig.cover->effect(), ScreenEffect::snowfall);
    rig.cover->end(true);
    EXPECT_TRUE(BreakCoverLock::take(rig.lockFile));
}

TEST(BreakCoverControllerShow, WithoutAnEffectBuildsNoEffectLayerAndSaysSo)
{
    Rig rig;
    // The fraction tests the log line: 12.4 s before the break is reported as 12 s.
    rig.focusLeft(12.4);
    rig.show(std::nullopt);
    ASSERT_TRUE(rig.cover->isShowing());
    ASSERT_EQ(rig.screens->builds.size(), 1u);
    EXPECT_EQ(rig.screens->builds[0].effect, std::nullopt);
    EXPECT_TRUE(rig.screens->builds[0].atOnce);
    // The windows get the address of the controller's own words, so later changes to them reach
    // the windows without a new build.
    EXPECT_EQ(rig.screens->builds[0].wiring.words, &rig.cover->words());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover shown with no effect, 12 s before the break")), 1);
    EXPECT_EQ(rig.yields, 1);
    // The focus is still running, yet the words already hold the length of the coming break, 5
    // minutes or 300 s.
    EXPECT_EQ(rig.cover->words().breakSeconds(), 300);
    EXPECT_EQ(rig.cover->words().tone(), BreakCoverTone::forCover(std::nullopt));
}

TEST(BreakCoverControllerShow, ABuildWithoutAnyScreenGoesAtOnceAndKeepsNothing)
{
    Rig rig;
    rig.screens->screens = 0;
    rig.inBreak();
    rig.show();
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_FALSE(rig.cover->holdsLock());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover gone: no screen")), 1);
    EXPECT_THAT(rig.lines(), Not(Contains(QStringLiteral("Break cover shown with snowfall, 0 s before the break"))));
    EXPECT_TRUE(rig.announcer->spoken.isEmpty());
    // Ten seconds go past both the hot key at 3.5 s and the catching at 6 s, which shows that no
    // tick was left running after the failed build.
    rig.advance(10);
    EXPECT_FALSE(rig.holdsEsc());
    EXPECT_EQ(rig.hotKeys->grabs, 0);
}

TEST(BreakCoverControllerShow, TheAnnouncementNamesWholeMinutesAndAtLeastOne)
{
    // Minutes are rounded down but never below one: 119 s is still 1 minute, 120 s is 2, and 30 s
    // would be 0 but is raised to 1.
    const std::pair<int, int> cases[] = {{30, 1}, {119, 1}, {120, 2}, {300, 5}};
    for (const auto& [seconds, minutes] : cases) {
        SCOPED_TRACE(seconds);
        FocusPlan plan(25, 5, 15, 4, true);
        // The test length replaces the plan's five minutes for the break, which gives breaks of
        // less than a minute or of uneven length.
        plan.testLength = Duration::seconds(seconds);
        Rig rig(plan);
        rig.inBreak();
        rig.show();
        EXPECT_EQ(rig.cover->words().breakSeconds(), seconds);
        EXPECT_THAT(rig.announcer->spoken,
            ElementsAre(QStringLiteral("Break time, %1 minutes. Press Escape to end the break.").arg(minutes)));
    }
}

TEST(BreakCoverControllerShow, EveryQuoteOnceAndNeverTheSameTwiceInARow)
{
    Rig rig;
    rig.inBreak();
    std::set<std::string> seen;
    std::vector<std::string> order;
    // The first round must bring every quote once. Two more rounds then check the joins, where the
    // last quote of one round could otherwise open the next.
    for (std::size_t i = 0; i < 3 * BreakCoverQuote::kCount; ++i) {
        rig.show();
        ASSERT_TRUE(rig.cover->words().showsQuote());
        order.emplace_back(rig.cover->words().quote().text);
        if (i < BreakCoverQuote::kCount)
            seen.insert(order.back());
        // Ends at once, because a show during a fade would find the cover still up and do nothing.
        rig.cover->end(true);
    }
    EXPECT_EQ(seen.size(), BreakCoverQuote::kCount);
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_NE(order[i], order[i - 1]) << i;
}

TEST(BreakCoverControllerShow, ThePomodoroShowsTheRoundsNeverSteppingBack)
{
    Rig rig;
    rig.pomodoro = true;
    ASSERT_TRUE(rig.engine.handle(FocusCommand::start));
    // Lets the focus run to its end instead of skipping it, so that the rounds have some progress
    // to show.
    rig.clock->advance(rig.engine.remaining());
    rig.engine.advance();
    ASSERT_TRUE(isBreak(rig.engine.phase()));
    rig.show();
    ASSERT_TRUE(rig.cover->isShowing());
    EXPECT_FALSE(rig.cover->words().showsQuote());
    ASSERT_TRUE(rig.cover->words().rounds());
    const std::vector<double> shown = rig.cover->words().rounds()->segments;
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(std::accumulate(shown.begin(), shown.end(), 0.0), 0.0);

    // The timer is stopped under the cover: its rounds would read less.
    ASSERT_TRUE(rig.engine.handle(FocusCommand::reset));
    // Half a second gives the tick time to read the reset engine. The words must keep the segments
    // from the start all the same.
    rig.advance(0.5);
    EXPECT_EQ(rig.cover->words().rounds()->segments, shown);
}

TEST(BreakCoverControllerShow, TheBreakReminderShowsAQuoteOnlyWhenQuotesAreOn)
{
    // Pomodoro is off in this Rig by default, so there are no rounds in either case, and turning
    // quotes off leaves both out.
    for (const bool quotes : {true, false}) {
        Rig rig;
        rig.quotes = quotes;
        rig.inBreak();
        rig.show();
        EXPECT_EQ(rig.cover->words().showsQuote(), quotes);
        EXPECT_FALSE(rig.cover->words().rounds());
    }
}

// The stage's hand-over ------------------------------------------------------

// A scene whose preparation answers only when the test says so.
struct PendingScene {
    ScreenEffectScene scene;
    // Empty until the stage asks the scene to prepare. Calling it with nullopt reports success and
    // makes the show ready to hand over.
    std::function<void(std::optional<std::string>)> answer;
};

TEST(BreakCoverControllerStage, AShowCarriedOverAtOnceStartsTwoSecondsIn)
{
    Rig rig;
    rig.stage.play(rig.stageRig.scene("Snowfall"));
    ASSERT_TRUE(rig.stage.canHandOver());
    rig.inBreak();
    rig.show();
    // A running show needs no opening, so the timeline begins at 2 s. The words therefore stand at
    // levels(2.0) right after show(), with no time passed.
    EXPECT_DOUBLE_EQ(rig.cover->rules().timelineStart(), 2.0);
    ASSERT_EQ(rig.screens->builds.size(), 1u);
    // The effect comes from the stage, not from the build.
    EXPECT_EQ(rig.screens->builds[0].effect, std::nullopt);
    EXPECT_THAT(rig.screens->carried, ElementsAre("Snowfall"));
    EXPECT_TRUE(rig.screens->restarts.empty());
    EXPECT_EQ(rig.cover->words().levels(), BreakCoverTimeline::levels(2.0));
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: took Snowfall over from the stage, no restart")), 1);
    // The hand-over moves the show rather than copying it, so the stage is left with none.
    EXPECT_FALSE(rig.stage.hasShow());
}

TEST(BreakCoverControllerStage, AHandOverTheWindowsCannotTakeStartsTheEffectAfresh)
{
    Rig rig;
    // The fake still records the attempt, so Snowfall appears in `carried` although the windows
    // refused it, and the restart follows from that refusal.
    rig.screens->carrySucceeds = false;
    rig.stage.play(rig.stageRig.scene("Snowfall"));
    rig.inBreak();
    rig.show();
    EXPECT_THAT(rig.screens->carried, ElementsAre("Snowfall"));
    EXPECT_THAT(rig.screens->restarts, ElementsAre(ScreenEffect::snowfall));
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: took Snowfall over from the stage, no restart")), 0);
    EXPECT_FALSE(rig.cover->awaitsStage());
}

TEST(BreakCoverControllerStage, WaitsThreeSecondsForAStageThatIsNotReadyYet)
{
    for (const bool readyInTime : {true, false}) {
        SCOPED_TRACE(readyInTime);
        Rig rig;
        auto pending = std::make_shared<PendingScene>();
        pending->scene = rig.stageRig.scene("Snowfall");
        // Keeps the callback instead of answering. The stage is then playing but has nothing to
        // hand over, which is the state that makes the cover wait.
        pending->scene.prepare = [pending](const std::vector<EffectScreen>&,
                                     std::function<void(std::optional<std::string>)> done) {
            pending->answer = std::move(done);
        };
        rig.stage.play(pending->scene);
        ASSERT_TRUE(rig.stage.isPlaying());
        ASSERT_FALSE(rig.stage.canHandOver());
        rig.inBreak();
        rig.show();
        EXPECT_TRUE(rig.cover->awaitsStage());
        // While it waits, the timeline runs from its beginning; the two-second lead is for a show
        // taken over at once.
        EXPECT_DOUBLE_EQ(rig.cover->rules().timelineStart(), 0.0);
        // At 3.0 s the cover still waits. Both outcomes fall in the next tenth of a second: an
        // answer brings the hand-over, silence brings a restart.
        rig.until(3.0);
        EXPECT_TRUE(rig.cover->awaitsStage());
        EXPECT_TRUE(rig.screens->carried.empty());

        if (readyInTime) {
            pending->answer(std::nullopt);
            rig.advance(0.1);
            EXPECT_THAT(rig.screens->carried, ElementsAre("Snowfall"));
            EXPECT_TRUE(rig.screens->restarts.empty());
            // A late hand-over must not move the timeline on to 2 s, or the layers would jump
            // while in view.
            EXPECT_DOUBLE_EQ(rig.cover->rules().timelineStart(), 0.0);
        } else {
            rig.advance(0.1);
            EXPECT_TRUE(rig.screens->carried.empty());
            EXPECT_THAT(rig.screens->restarts, ElementsAre(ScreenEffect::snowfall));
            // The slow show is stopped before the cover starts its own, so the two can't both run.
            EXPECT_THAT(rig.log.messages(QStringLiteral("effects")),
                Contains(QStringLiteral("Stopped Snowfall: the break's cover")));
            EXPECT_FALSE(rig.stage.hasShow());
        }
        EXPECT_FALSE(rig.cover->awaitsStage());
    }
}

TEST(BreakCoverControllerStage, RedAlertAndNoEffectNeverWaitForTheStage)
{
    // In both cases the effect goes straight into the build, even though the stage has a show
    // playing that could be handed over.
    for (const auto effect : {std::optional(ScreenEffect::redAlert), std::optional<ScreenEffect>()}) {
        Rig rig;
        rig.stage.play(rig.stageRig.scene("Red alert"));
        rig.inBreak();
        rig.show(effect);
        EXPECT_FALSE(rig.cover->awaitsStage());
        EXPECT_DOUBLE_EQ(rig.cover->rules().timelineStart(), 0.0);
        ASSERT_EQ(rig.screens->builds.size(), 1u);
        EXPECT_EQ(rig.screens->builds[0].effect, effect);
        EXPECT_TRUE(rig.screens->carried.empty());
    }
}

// The tick ---------------------------------------------------------------------

TEST(BreakCoverControllerTick, MovesTheLayersAlongTheTimelineAndTheNotchFollowsTheTimer)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    rig.until(8.4);
    const auto levels = rig.cover->words().levels();
    const auto expected = BreakCoverTimeline::levels(8.4);
    // Goes through the levels by member pointer and allows a tiny difference, because the tick's
    // time is a sum of small steps and need not be exactly 8.4.
    for (const auto field : {&BreakCoverTimeline::Levels::effect, &BreakCoverTimeline::Levels::blur,
             &BreakCoverTimeline::Levels::tone, &BreakCoverTimeline::Levels::wallpaper,
             &BreakCoverTimeline::Levels::timer, &BreakCoverTimeline::Levels::quote,
             &BreakCoverTimeline::Levels::escape})
        EXPECT_NEAR(levels.*field, expected.*field, 1e-9);
    // The callback reports changes, not every tick: false on showing, true once between 8.4 and
    // 8.6 s, and false again when the cover ends.
    EXPECT_THAT(rig.wordsShow, ElementsAre(false));
    rig.until(8.6);
    EXPECT_THAT(rig.wordsShow, ElementsAre(false, true));
    // The tone's opacity: its level times 0.7 times the tone's strength.
    const BreakCoverTone tone = BreakCoverTone::forCover(ScreenEffect::snowfall);
    EXPECT_DOUBLE_EQ(rig.screens->tones.back(), rig.cover->words().levels().tone * 0.7 * tone.strength);
    rig.cover->end(true);
    EXPECT_THAT(rig.wordsShow, ElementsAre(false, true, false));
}

TEST(BreakCoverControllerTick, LeavesOnItsOwnOnceItsLimitHasPassed)
{
    Rig rig;
    // The limit is the time to the end of the break plus 30 s: 120 s of focus, 300 s of break and
    // 30 s make 450.
    rig.focusLeft(120);
    rig.show();
    EXPECT_DOUBLE_EQ(rig.cover->rules().limit(), 450);
    // The limit must be passed, not just reached. The break itself ran out at 420 s and nothing
    // has ended the cover, so only the limit can.
    rig.until(450);
    EXPECT_FALSE(rig.cover->isLeaving());
    rig.advance(0.1);
    EXPECT_TRUE(rig.cover->isLeaving());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: still up 450 s after it appeared; leaving")), 1);
    ASSERT_TRUE(rig.screens->fadeDone);
    // The fade ends when the test says so. Until then the cover is leaving but still counts as
    // showing.
    rig.screens->fadeDone();
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover gone: the break is over")), 1);
}

TEST(BreakCoverControllerTick, APauseAndResumeUnderTheCoverMovesTheCountdown)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    const WallDate firstEnd = rig.clock->date().plusSeconds(300);
    ASSERT_TRUE(rig.cover->words().breakEndsAt());
    EXPECT_NEAR(rig.cover->words().breakEndsAt()->secondsSince(firstEnd), 0, 1e-6);

    rig.advance(10);
    // A paused break has no end time, so the words fall back on a fixed number of seconds: 300 -
    // 10 = 290, or 4:50.
    ASSERT_TRUE(rig.engine.handle(FocusCommand::pause));
    rig.advance(0.1);
    EXPECT_FALSE(rig.cover->words().breakEndsAt());
    EXPECT_EQ(rig.cover->words().breakSeconds(), 290);
    EXPECT_EQ(rig.cover->words().timerText(rig.clock->date()), QStringLiteral("4:50"));

    rig.advance(60);
    ASSERT_TRUE(rig.engine.handle(FocusCommand::resume));
    rig.advance(0.1);
    ASSERT_TRUE(rig.cover->words().breakEndsAt());
    // The pause lasted 60.1 s, the 0.1 s tick before the long wait included, so the end moves by
    // slightly more than 60 and needs the margin. The text still reads 4:50 because 289.9 s is
    // rounded up.
    EXPECT_NEAR(rig.cover->words().breakEndsAt()->secondsSince(firstEnd), 60, 0.2);
    EXPECT_EQ(rig.cover->words().timerText(rig.clock->date()), QStringLiteral("4:50"));
}

TEST(BreakCoverControllerTick, TheScreensChangingLeadsToOneRebuildAfterTheLastChange)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    ASSERT_TRUE(rig.screens->screensChanged);
    // The same screens listed in another order: nothing to build.
    std::reverse(rig.screens->frames.begin(), rig.screens->frames.end());
    // A signal alone isn't enough for a rebuild: the frames are compared without regard to their
    // order.
    rig.screens->screensChanged();
    rig.advance(1);
    EXPECT_EQ(rig.screens->builds.size(), 1u);

    rig.screens->frames = {QRect(0, 0, 1920, 1080)};
    rig.screens->screens = 1;
    rig.screens->screensChanged();
    // The second change restarts the wait. 0.4 s after the first change nothing is built, as only
    // 0.2 s have passed since the second; a tenth later the single rebuild comes.
    rig.advance(0.2);
    rig.screens->screensChanged();
    rig.advance(0.2);
    EXPECT_EQ(rig.screens->builds.size(), 1u);
    rig.advance(0.1);
    ASSERT_EQ(rig.screens->builds.size(), 2u);
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: the screens changed; building the windows again")), 1);
    EXPECT_EQ(rig.screens->builds[1].effect, ScreenEffect::snowfall);
    // The new windows are told how long the cover has been up, so their effect can go on from
    // there instead of opening again.
    EXPECT_NEAR(rig.screens->builds[1].secondsSinceShown, rig.sinceShown(), 0.1);
    EXPECT_EQ(rig.cover->builtFrames(), std::vector<QRect> {QRect(0, 0, 1920, 1080)});
    rig.advance(2);
    EXPECT_EQ(rig.screens->builds.size(), 2u);
}

// Ending --------------------------------------------------------------------

TEST(BreakCoverControllerEnd, FadesOutOnceAndAtOnceWhileLeavingHidesAtOnce)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    rig.cover->end(false);
    EXPECT_TRUE(rig.cover->isLeaving());
    // The fade takes 1.5 s. A second end(false) must not start another, which would lengthen the
    // way out.
    EXPECT_THAT(rig.screens->fades, ElementsAre(1.5));
    rig.cover->end(false);
    EXPECT_THAT(rig.screens->fades, ElementsAre(1.5));
    EXPECT_TRUE(rig.cover->isShowing());
    // Asking for an immediate end still works during a fade and doesn't wait for its callback. The
    // still is dropped once, although two ends were requested.
    rig.cover->end(true);
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_EQ(rig.count(kGoneAtOnce), 1);
    EXPECT_FALSE(rig.cover->holdsLock());
    EXPECT_EQ(rig.screens->stillDrops, 1);
}

TEST(BreakCoverControllerEnd, WithNoScreenLeftTheFadeIsSkipped)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    // With no window to fade, the cover goes away directly rather than waiting for a fade to
    // finish.
    rig.screens->windows = 0;
    rig.cover->end(false);
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_TRUE(rig.screens->fades.empty());
    EXPECT_EQ(rig.count(kGoneAtOnce), 1);
}

// Esc and catching --------------------------------------------------------------

TEST(BreakCoverControllerEscape, TheHotKeyFromThreeAndAHalfSecondsEndsTheBreak)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    // The hot key is taken at 3.5 s and not before, so Esc stays with other programs during the
    // opening.
    rig.until(3.4);
    EXPECT_FALSE(rig.cover->escapeRegistered());
    EXPECT_FALSE(rig.holdsEsc());
    rig.until(3.5);
    EXPECT_TRUE(rig.cover->escapeRegistered());

    // The press takes the whole way round: hot key, controller, endBreak, the engine's skip, then
    // end(false), which starts the fade.
    ASSERT_TRUE(rig.hotKeys->press({HotKey::kEscapeKeyCode, 0}));
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: ended by Esc")), 1);
    EXPECT_EQ(rig.endBreaks, 1);
    EXPECT_EQ(rig.engine.phase(), FocusPhase::focus);
    EXPECT_TRUE(rig.cover->isLeaving());
    // The key is given back as soon as the fade starts, not when it ends.
    EXPECT_FALSE(rig.holdsEsc());
    // Esc while leaving does nothing.
    rig.cover->escPressed(QStringLiteral("Esc"));
    EXPECT_EQ(rig.endBreaks, 1);
}

TEST(BreakCoverControllerEscape, TheWindowsAndTheDrawnKeyEndTheBreakToo)
{
    // Both go through the wiring the windows received in the build, and each has its own log line,
    // so the log tells which way out was used.
    const std::pair<std::function<void(const Port::Wiring&)>, QString> cases[] = {
        {[](const Port::Wiring& w) { w.onEscape(); }, QStringLiteral("Break cover: ended by Esc, heard by the window")},
        {[](const Port::Wiring& w) { w.onEnd(); }, QStringLiteral("Break cover: ended by the drawn esc key")},
    };
    for (const auto& [press, line] : cases) {
        SCOPED_TRACE(line.toStdString());
        Rig rig;
        rig.inBreak();
        rig.show();
        // At 7 s the cover is already catching, so the check below that it has stopped means
        // something.
        rig.until(7);
        press(rig.screens->builds.back().wiring);
        EXPECT_EQ(rig.count(line), 1);
        EXPECT_EQ(rig.endBreaks, 1);
        EXPECT_TRUE(rig.cover->isLeaving());
        EXPECT_FALSE(rig.cover->isCatching());
    }
}

TEST(BreakCoverControllerEscape, ARefusedHotKeyIsTriedAgainEverySecondAndLoggedOnce)
{
    Rig rig;
    rig.hotKeys->failing = HotKeyError::taken;
    rig.inBreak();
    rig.show();
    rig.until(3.5);
    const QString refused = QStringLiteral("Break cover: Esc hot key refused");
    EXPECT_EQ(rig.count(refused), 1);
    const auto tries = [&] {
        // Every attempt at the hot key writes this line, so counting it counts the tries, while
        // the cover's own line must appear once.
        return rig.count(QStringLiteral("Esc: macOS refused the hot key (10)"));
    };
    EXPECT_EQ(tries(), 1);
    // Tries are a second apart: one at 3.5 s, none at 4.0 s, the next at 4.5 s.
    rig.until(4.0);
    EXPECT_EQ(tries(), 1);
    rig.until(4.5);
    EXPECT_EQ(tries(), 2);
    EXPECT_EQ(rig.count(refused), 1);

    rig.hotKeys->failing.reset();
    // Once the refusal is lifted, the regular try at 5.5 s succeeds without any further prompting.
    rig.until(5.5);
    EXPECT_TRUE(rig.cover->escapeRegistered());
}

TEST(BreakCoverControllerEscape, CatchingStartsAtSixSecondsOnlyOnceTheBreakRuns)
{
    Rig rig;
    // The break begins 20 s in, long after the six-second mark, so the two conditions can be told
    // apart.
    rig.focusLeft(20);
    rig.show();
    rig.until(19.9);
    EXPECT_FALSE(rig.cover->isCatching());
    EXPECT_FALSE(rig.cover->watchdog().isRunning());
    // The hot key doesn't wait for the break, so there is a way out during the last seconds of
    // focus as well.
    EXPECT_TRUE(rig.cover->escapeRegistered());
    rig.until(20.1);
    ASSERT_TRUE(isBreak(rig.engine.phase()));
    EXPECT_TRUE(rig.cover->isCatching());
    EXPECT_TRUE(rig.cover->watchdog().isRunning());
    // One entry for each of the fake's two windows. The watchdog starts and stops together with
    // catching.
    EXPECT_THAT(rig.screens->catching, ElementsAre(true, true));
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: taking clicks and keys")), 1);

    rig.cover->end(false);
    EXPECT_FALSE(rig.cover->isCatching());
    EXPECT_FALSE(rig.cover->watchdog().isRunning());
    EXPECT_THAT(rig.screens->catching, ElementsAre(false, false));
}

TEST(BreakCoverControllerEscape, TheKeyboardGoesToTheMainScreensWindowAndIsTakenBack)
{
    Rig rig;
    // Makes the second window the main one, so a grab that simply took the first window would show
    // up as 0.
    rig.screens->mainScreen = 1;
    rig.inBreak();
    rig.show();
    rig.until(6);
    EXPECT_THAT(rig.screens->grabbed, ElementsAre(1u));
    EXPECT_EQ(rig.screens->key, 1u);

    // The window lost the keyboard: taken again a second after the last grab.
    rig.screens->key.reset();
    rig.until(6.9);
    EXPECT_EQ(rig.screens->grabbed.size(), 1u);
    rig.until(7.0);
    EXPECT_THAT(rig.screens->grabbed, ElementsAre(1u, 1u));
}

TEST(BreakCoverControllerEscape, WithNoWayOutForTwoSecondsTheCoverGoesAndTheBreakGoesOn)
{
    // The hot key refused, or held while another program holds the keyboard
    // (then the server sends no key to the hot key either).
    for (const bool hotKeyRefused : {true, false}) {
        SCOPED_TRACE(hotKeyRefused);
        Rig rig;
        if (hotKeyRefused)
            rig.hotKeys->failing = HotKeyError::taken;
        // Another program holds the keyboard, so the windows hear no Esc. In the second case the
        // hot key is registered, yet it doesn't count as a way out.
        rig.screens->refuseGrab = KeyboardGrabError::alreadyGrabbed;
        rig.inBreak();
        rig.show();
        rig.until(6);
        ASSERT_TRUE(rig.cover->isCatching());
        EXPECT_EQ(rig.cover->escapeRegistered(), !hotKeyRefused);
        // The two seconds run from 6 s, when catching starts, so the cover is still there at 7.9 s
        // and gone at 8.0 s.
        rig.until(7.9);
        EXPECT_TRUE(rig.cover->isShowing());
        rig.until(8.0);
        EXPECT_FALSE(rig.cover->isShowing());
        EXPECT_EQ(rig.count(QStringLiteral("Break cover: no way out worked for 2 s; leaving, the break carries on")), 1);
        EXPECT_EQ(rig.count(kGoneAtOnce), 1);
        EXPECT_FALSE(rig.holdsEsc());
        EXPECT_FALSE(rig.cover->watchdog().isRunning());
        // The cover leaves by itself without calling endBreak, so the engine keeps its break.
        EXPECT_TRUE(isBreak(rig.engine.phase()));
        EXPECT_EQ(rig.endBreaks, 0);
    }
}

TEST(BreakCoverControllerEscape, AWorkingWayOutKeepsTheCover)
{
    // The hot key works while nobody else holds the keyboard; a window that
    // gets the keyboard back clears the count.
    Rig rig;
    // The grab fails here too, but not because of another holder. The hot key can still hear Esc,
    // so brokenSince stays empty for the whole time.
    rig.screens->refuseGrab = KeyboardGrabError::notViewable;
    rig.inBreak();
    rig.show();
    rig.until(20);
    EXPECT_TRUE(rig.cover->isShowing());
    EXPECT_FALSE(rig.cover->rules().brokenSince());

    // This refusal does start the count. It is lifted before two seconds are up, and the next grab
    // clears the count.
    rig.screens->refuseGrab = KeyboardGrabError::frozen;
    rig.until(21);
    EXPECT_TRUE(rig.cover->rules().brokenSince());
    rig.screens->refuseGrab.reset();
    rig.until(22.5);
    EXPECT_FALSE(rig.cover->rules().brokenSince());
    rig.until(30);
    EXPECT_TRUE(rig.cover->isShowing());
}

TEST(BreakCoverControllerEscape, AClickShowsTheDrawnKeyForFiveSecondsMore)
{
    Rig rig;
    rig.inBreak();
    rig.show();
    rig.until(20.9);
    EXPECT_TRUE(rig.cover->words().escapeShown());
    // The drawn key hides 21 s after showing. Between then and the click there is nothing to see,
    // which makes the click's effect plain.
    rig.until(21.0);
    EXPECT_FALSE(rig.cover->words().escapeShown());
    rig.until(30);
    // Clicks arrive through the same wiring as the drawn key, but they only bring the key back and
    // don't end the break.
    rig.screens->builds.back().wiring.onClick();
    EXPECT_TRUE(rig.cover->words().escapeShown());
    // The click came just after the tick at 30 s: the tick at 35.1 s hides the key.
    rig.until(35.0);
    EXPECT_TRUE(rig.cover->words().escapeShown());
    rig.until(35.1);
    EXPECT_FALSE(rig.cover->words().escapeShown());
}

// System events -----------------------------------------------------------------

// A running break's cover, catching, with `left` seconds of break when the
// machine sleeps.
void catchingWith(Rig& rig, double left)
{
    rig.inBreak();
    rig.show();
    rig.until(7);
    ASSERT_TRUE(rig.cover->isCatching());
    // Brings the engine up to date first, so that remaining() is right. With about 293 s left at 7
    // s and 200 wanted, the clock moves on by about 93 s.
    rig.engine.advance();
    rig.clock->advance(rig.engine.remaining() - Duration::fromSeconds(left));
}

using Send = void (FakeSystemEvents::*)();

TEST(BreakCoverControllerSystemEvents, EachSourcePutsTheCoverAwayOnceAndKeepsTheLock)
{
    // Pointers to member functions let one test body send any of the fake events. Two of the
    // sources share the reason in the log line.
    const std::pair<Send, const char*> cases[] = {
        {&FakeSystemEvents::sendWillSleep, "Mac going to sleep"},
        {&FakeSystemEvents::sendScreensSlept, "screens asleep"},
        {&FakeSystemEvents::sendSessionResigned, "user switched"},
        // A locker that leaves the X screen saver alone.
        {&FakeSystemEvents::sendSessionLocked, "screens asleep"},
    };
    for (const auto& [send, reason] : cases) {
        SCOPED_TRACE(reason);
        Rig rig;
        catchingWith(rig, 200);
        ASSERT_TRUE(rig.holdsEsc());
        (rig.events.*send)();
        (rig.events.*send)();
        EXPECT_EQ(rig.count(QStringLiteral("Break cover put away: %1").arg(QString::fromUtf8(reason))), 1);
        // Put away is not gone: isShowing() and the lock stay, so no other copy can take over,
        // while the windows, Esc and catching are given up.
        EXPECT_TRUE(rig.cover->isShowing());
        EXPECT_TRUE(rig.cover->isAsleep());
        EXPECT_TRUE(rig.cover->holdsLock());
        EXPECT_EQ(rig.screens->windows, 0u);
        EXPECT_FALSE(rig.cover->isCatching());
        EXPECT_FALSE(rig.holdsEsc());
        EXPECT_FALSE(rig.cover->watchdog().isRunning());
        EXPECT_EQ(rig.wordsShow.back(), false);
        // Asleep, the tick moves nothing and a screen change builds nothing.
        const auto applied = rig.screens->levels.size();
        // The new frame would normally lead to a rebuild, and two seconds are ample for that wait.
        rig.screens->frames.push_back(QRect(3200, 0, 800, 600));
        rig.screens->screensChanged();
        rig.advance(2);
        EXPECT_EQ(rig.screens->levels.size(), applied);
        EXPECT_EQ(rig.screens->builds.size(), 1u);
    }
}

TEST(BreakCoverControllerSystemEvents, BackAfterEachWakeWithThirtyOneSecondsLeftSettledAndCatching)
{
    const std::pair<Send, Send> cases[] = {
        {&FakeSystemEvents::sendWillSleep, &FakeSystemEvents::sendDidWake},
        {&FakeSystemEvents::sendScreensSlept, &FakeSystemEvents::sendScreensWoke},
        {&FakeSystemEvents::sendSessionResigned, &FakeSystemEvents::sendSessionActive},
        {&FakeSystemEvents::sendSessionLocked, &FakeSystemEvents::sendSessionUnlocked},
    };
    for (const auto& [away, back] : cases) {
        Rig rig;
        catchingWith(rig, 200);
        (rig.events.*away)();
        // Leaves 31 s of the break at the wake, enough for the cover to return; the test further
        // down shows that 29 s isn't.
        rig.advance(200 - 31);
        (rig.events.*back)();
        // The timer is updated once, before the cover decides, because the engine has not followed
        // the clock during the sleep.
        EXPECT_EQ(rig.timerUpdates, 1);
        ASSERT_FALSE(rig.cover->isAsleep());
        ASSERT_EQ(rig.screens->builds.size(), 2u);
        const auto& build = rig.screens->builds.back();
        EXPECT_DOUBLE_EQ(build.fadeIn, 1.0);
        EXPECT_FALSE(build.atOnce);
        EXPECT_EQ(build.effect, ScreenEffect::snowfall);
        // The effect is built as new, while the rules start at 6 s. That skips the waits for the
        // hot key and for catching.
        EXPECT_DOUBLE_EQ(build.secondsSinceShown, 0.0);
        // The timeline's position is its start plus the time since shown: 13.5 + 6 = 19.5 s, where
        // all the layers have settled.
        EXPECT_DOUBLE_EQ(rig.cover->rules().timelineStart(), 13.5);
        EXPECT_DOUBLE_EQ(rig.sinceShown(), 6.0);
        // The usual 21 s count again from the wake, which stands at 6, so the drawn key hides at
        // 27.
        EXPECT_DOUBLE_EQ(rig.cover->rules().escapeHideAt(), 27.0);
        // As for a first show, 30 s past the end of the break: 6 + 31 + 30 = 67.
        EXPECT_DOUBLE_EQ(rig.cover->rules().limit(), 67.0);
        // Every layer at its full level, the Esc key and catching at once.
        EXPECT_EQ(rig.screens->levels.back(), BreakCoverTimeline::levels(BreakCoverTimeline::settledAt()));
        EXPECT_TRUE(rig.holdsEsc());
        EXPECT_TRUE(rig.cover->isCatching());
        EXPECT_EQ(rig.screens->windows, 2u);
        EXPECT_EQ(rig.wordsShow.back(), true);
        ASSERT_TRUE(rig.cover->words().breakEndsAt());
        EXPECT_NEAR(rig.cover->words().breakEndsAt()->secondsSince(rig.clock->date()), 31, 0.01);
        // A second wake does nothing.
        (rig.events.*back)();
        EXPECT_EQ(rig.screens->builds.size(), 2u);
    }
}

TEST(BreakCoverControllerSystemEvents, AfterAWakeTheLimitEndsTheCoverSixtyOneSecondsLater)
{
    Rig rig;
    catchingWith(rig, 31);
    rig.events.sendWillSleep();
    rig.events.sendDidWake();
    ASSERT_FALSE(rig.cover->isAsleep());
    // The limit of 67 counts from 6, which leaves 61 s after the wake: no fade at 60.9 s, and one
    // by 61.15 s.
    rig.advance(60.9);
    EXPECT_TRUE(rig.screens->fades.empty());
    // The first tick past the limit.
    rig.advance(0.25);
    EXPECT_EQ(rig.count(QStringLiteral("Break cover: still up 67 s after it appeared; leaving")), 1);
    EXPECT_EQ(rig.screens->fades.size(), 1u);
    EXPECT_TRUE(rig.cover->isLeaving());
}

TEST(BreakCoverControllerSystemEvents, NotBackAfterSleepWithTooLittleLeftPausedInACallOrAfterTheBreak)
{
    struct Case {
        const char* name;
        double left;
        bool paused, camera, microphone;
    };
    const Case cases[] = {
        {"29 s left", 29, false, false, false},
        {"paused", 200, true, false, false},
        {"camera", 200, false, true, false},
        {"microphone", 200, false, false, true},
        // The break ended while asleep: the timer is brought up to date first.
        {"break over", -5, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        catchingWith(rig, 200);
        rig.events.sendWillSleep();
        if (c.paused) {
            ASSERT_TRUE(rig.engine.handle(FocusCommand::pause));
        }
        // Moves the clock while the cover is away: 171 s for the case with 29 left and 205 s for
        // the one past its end. The other cases keep their 200 s, so nothing but the pause or the
        // call can hold the cover back.
        rig.clock->advance(Duration::fromSeconds(200 - c.left));
        rig.camera = c.camera;
        rig.microphone = c.microphone;
        rig.events.sendDidWake();
        EXPECT_FALSE(rig.cover->isShowing());
        EXPECT_FALSE(rig.cover->isAsleep());
        EXPECT_FALSE(rig.cover->holdsLock());
        // All the cases end the same way: the lock is released and no second build is made, so a
        // later wake has nothing to bring back.
        EXPECT_EQ(rig.count(QStringLiteral("Break cover gone: not back after sleep")), 1);
        EXPECT_EQ(rig.screens->builds.size(), 1u);
    }
}

TEST(BreakCoverControllerSystemEvents, NeverBackOverALockedSession)
{
    Rig rig;
    catchingWith(rig, 200);
    rig.events.sendSessionLocked();
    // The unlock prompt wakes the screens and logind reports the wake, but
    // the session is still locked.
    rig.events.sendScreensSlept();
    rig.events.sendScreensWoke();
    rig.events.sendWillSleep();
    rig.events.sendDidWake();
    EXPECT_TRUE(rig.cover->isAsleep());
    EXPECT_EQ(rig.screens->builds.size(), 1u);
    // While the session is locked, the controller doesn't even get as far as updating the timer.
    EXPECT_EQ(rig.timerUpdates, 0);
    rig.events.sendSessionUnlocked();
    EXPECT_FALSE(rig.cover->isAsleep());
    EXPECT_EQ(rig.screens->builds.size(), 2u);
}

TEST(BreakCoverControllerSystemEvents, ASleepWhileLeavingOrAfterTheCoverIsGoneDoesNothing)
{
    Rig rig;
    catchingWith(rig, 200);
    rig.cover->end(false);
    ASSERT_TRUE(rig.cover->isLeaving());
    // A sleep during the fade is ignored, so the fade can finish and the cover goes with its usual
    // log line.
    rig.events.sendWillSleep();
    EXPECT_FALSE(rig.cover->isAsleep());
    ASSERT_TRUE(rig.screens->fadeDone);
    rig.screens->fadeDone();
    EXPECT_FALSE(rig.cover->isShowing());
    EXPECT_EQ(rig.count(QStringLiteral("Break cover gone: the break is over")), 1);
    // With no cover up, the events find nothing to put away, and the wake must not build a new
    // one.
    rig.events.sendScreensSlept();
    rig.events.sendDidWake();
    EXPECT_EQ(rig.count(QStringLiteral("Break cover put away: screens asleep")), 0);
    EXPECT_EQ(rig.screens->builds.size(), 1u);
}

} // namespace
} // namespace quillet
