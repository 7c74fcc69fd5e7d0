/*
 * Takes the try-out of a cover effect through its whole life on a manual clock: up at once, a
 * quick fade-in, catching input from three seconds on, then a fade-out or an immediate end. The
 * rig runs the real preview over fake screens whose state the tests share, so they read the
 * recorded builds, levels and fades there and send input back through the recorded wiring. A fade
 * never finishes by itself here; the test has to call its stored callback. The later tests place
 * the same preview inside a real controller, which adds the lock file and the rivalry with the
 * cover itself.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/break_cover_timeline.h"
#include "core/focus_engine.h"
#include "cover/break_cover_controller.h"
#include "cover/break_cover_lock.h"
#include "cover/break_cover_preview.h"
#include "platform/fake/fake_announcer.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_press_watch.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "tests/cover/fake_cover_screens_support.h"
#include "tests/effects/effect_stage_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Press = PressWatch::Press;

// Logged once for each showing that ends. The controller tests count this line, because there the
// rig does not listen to onGone.
const QString kGone = QStringLiteral("Break cover preview gone");

// A try-out on a manual clock over fake screens, presses and system events;
// with `controlled`, inside a controller as the program has it.
struct Rig {
    // Alone, the preview belongs to the rig and its onGone raises the gone counter. Controlled, it
    // is moved into the controller, the rig keeps only a plain pointer, and gone stays at 0.
    explicit Rig(bool controlled = false)
    {
        // Gives every rig in the process its own lock directory, preview-locks-1, preview-locks-2
        // and so on, so a lock held in one test cannot refuse a try-out in another. The directory
        // is only named here, not created.
        static int count = 0;
        lockFile = testing::throwawayHome() / ("preview-locks-" + std::to_string(++count)) / "break-cover.lock";
        BreakCoverPreview::Services p;
        p.clock = clock;
        p.schedule = schedule.schedule();
        // The fake goes into the preview, but its state is shared, so the test can still read and
        // change it afterwards.
        p.screens = std::make_unique<FakeCoverScreens>(screens);
        // Options and capture permission are asked for through the rig at call time, so a test can
        // change them after construction.
        p.displayOptions = [this] { return options; };
        p.captureAllowed = [this] { return capture; };
        p.presses = presses;
        p.systemEvents = &events;
        p.announcer = announcer;
        // The watchdog reads the same manual clock as the timeline, so long advances take no real
        // time.
        p.watchdog = {[this] { return clock->now().toSeconds(); }, [] {}, false};
        auto made = std::make_unique<BreakCoverPreview>(std::move(p));
        if (!controlled) {
            owned = std::move(made);
            preview = owned.get();
            preview->onGone = [this] { ++gone; };
            return;
        }
        // Taken before the move: handing over the unique_ptr leaves the object where it is, so
        // this pointer stays good while the controller keeps the preview.
        preview = made.get();
        BreakCoverController::Services c;
        c.clock = clock;
        c.schedule = schedule.schedule();
        c.hotKeys = stageRig.hotKeys;
        // The cover gets a screen state separate from the preview's, so a test can tell whose
        // windows went up or came down.
        c.screens = std::make_unique<FakeCoverScreens>(coverScreens);
        c.stage = &stage;
        // Brings the engine up to the manual clock before handing it over, so the controller never
        // sees a phase from before the last advance.
        c.engine = [this] {
            engine.advance();
            return engine;
        };
        c.endBreak = [] {};
        c.lockFile = lockFile;
        c.watchdog = {[this] { return clock->now().toSeconds(); }, [] {}, false};
        c.preview = std::move(made);
        c.introOpen = [this] { return introOpen; };
        cover = std::make_unique<BreakCoverController>(std::move(c));
        // Past the launch guard.
        advance(5);
    }

    void advance(double seconds) { schedule.advanceSeconds(seconds); }
    bool show(ScreenEffect effect = ScreenEffect::snowfall, std::optional<std::uint32_t> display = std::nullopt,
        bool simpler = false)
    {
        return preview->show(effect, display, simpler);
    }
    // Counts whole lines that match exactly; a line that merely contains the text does not count.
    int count(const QString& line) const
    {
        const auto all = log.messages(QStringLiteral("effects"));
        return int(std::count(all.begin(), all.end(), line));
    }
    // The fade-out began and ran to its end.
    void finishFade()
    {
        ASSERT_TRUE(screens->fadeDone);
        // Copied before the call: running it ends the showing, which may replace or clear the
        // stored callback while it is still executing.
        auto done = screens->fadeDone;
        done();
    }

    LogCapture log;
    testing::StageRig stageRig;
    ManualSchedule& schedule = stageRig.schedule;
    std::shared_ptr<ManualClock> clock = stageRig.schedule.clock();
    EffectStage stage {stageRig.services()};
    FocusEngine engine {clock, FocusPlan(25, 5, 15, 4, true)};
    std::shared_ptr<FakeCoverScreens::State> screens = std::make_shared<FakeCoverScreens::State>();
    std::shared_ptr<FakeCoverScreens::State> coverScreens = std::make_shared<FakeCoverScreens::State>();
    std::shared_ptr<FakePressWatch> presses = std::make_shared<FakePressWatch>();
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    FakeSystemEvents events;
    DisplayOptions options;
    bool capture = true;
    bool introOpen = false;
    int gone = 0;
    fs::path lockFile;
    std::unique_ptr<BreakCoverPreview> owned;
    BreakCoverPreview* preview = nullptr;
    // Declared last and so destroyed first, while the stage and the system events it reaches
    // through plain pointers still exist.
    std::unique_ptr<BreakCoverController> cover;
};

TEST(BreakCoverPreviewShow, PutsTheEffectUpAtOnceWithItsTitleToneAndHeadStart)
{
    // Each effect is paired with the seconds it should already seem to have been running. No time
    // passes before the check, so snowfall must report 15 on its very first build.
    const std::vector<std::pair<ScreenEffect, double>> cases {{ScreenEffect::snowfall, 15},
        {ScreenEffect::fireflies, 15}, {ScreenEffect::cloudyFog, 6}, {ScreenEffect::codeRain, 9},
        {ScreenEffect::wildfire, 4}, {ScreenEffect::lighthouse, 4}};
    for (const auto& [effect, head] : cases) {
        SCOPED_TRACE(std::string(toString(effect)));
        Rig rig;
        ASSERT_TRUE(rig.show(effect));
        ASSERT_EQ(rig.screens->builds.size(), 1u);
        const auto& build = rig.screens->builds[0];
        EXPECT_EQ(build.effect, effect);
        EXPECT_EQ(build.displayID, std::nullopt);
        EXPECT_TRUE(build.atOnce);
        EXPECT_TRUE(build.captureAllowed);
        EXPECT_DOUBLE_EQ(build.secondsSinceShown, head);
        EXPECT_EQ(build.level, coverLevel(effect));
        // Compares addresses: the windows must watch the preview's own words object to follow its
        // level, and the cover's words must be absent.
        EXPECT_EQ(build.wiring.previewWords, &rig.preview->words());
        EXPECT_EQ(build.wiring.words, nullptr);
        EXPECT_EQ(rig.preview->words().title(), BreakCoverPreviewWords::previewTitle(effect));
        EXPECT_EQ(rig.preview->words().tone(), BreakCoverTone::forCover(effect));
        EXPECT_EQ(rig.count(QStringLiteral("Break cover preview: %1").arg(QString::fromUtf8(toString(effect).data()))), 1);
        EXPECT_EQ(rig.announcer->spoken,
            QStringList {BreakCoverPreviewWords::announcement(effect)});
        EXPECT_TRUE(rig.preview->isShowing());
    }
}

TEST(BreakCoverPreviewShow, OneScreenOrNoneAndTheSimplerVersionWithoutAStill)
{
    Rig rig;
    ASSERT_TRUE(rig.show(ScreenEffect::realRipple, 2, true));
    EXPECT_EQ(rig.screens->windows, 1u);
    EXPECT_EQ(rig.screens->builds.back().displayID, 2u);
    // The simpler version even where stills are allowed.
    EXPECT_FALSE(rig.screens->builds.back().captureAllowed);
    // Ending directly skips the fade, so gone rises at once without finishFade.
    rig.preview->end();
    EXPECT_EQ(rig.gone, 1);

    // A screen that is not there: nothing shows, nothing is said.
    rig.log.clear();
    // The refused showing must leave nothing behind: no press watch, no log line, and gone still
    // at 1 from the showing before, because this one never began.
    EXPECT_FALSE(rig.show(ScreenEffect::realRipple, 7));
    EXPECT_FALSE(rig.preview->isShowing());
    EXPECT_EQ(rig.screens->windows, 0u);
    EXPECT_TRUE(rig.log.messages(QStringLiteral("effects")).empty());
    EXPECT_EQ(rig.presses->watching(), 0u);
    EXPECT_EQ(rig.gone, 1);
}

TEST(BreakCoverPreviewTimeline, RunsTheQuickTimelineAndCatchesFromThreeSeconds)
{
    Rig rig;
    // An index other than the first, so the keyboard check below cannot pass merely because the
    // first window was taken.
    rig.screens->mainScreen = 1;
    ASSERT_TRUE(rig.show());
    // The first step at once.
    ASSERT_EQ(rig.screens->levels.size(), 1u);
    EXPECT_EQ(rig.screens->levels[0], BreakCoverTimeline::previewLevels(0));

    rig.advance(0.3);
    const auto at = rig.screens->levels.back();
    EXPECT_NEAR(at.effect, 0.5, 0.06);
    EXPECT_NEAR(at.blur, 0.05, 0.005);
    EXPECT_EQ(at.tone, 0);
    EXPECT_EQ(rig.preview->words().level(), 0);

    // 0.3 + 2.65 = 2.95 seconds, just short of the three at which catching begins; the next 0.1
    // crosses it.
    rig.advance(2.65);
    EXPECT_FALSE(rig.preview->isCatching());
    EXPECT_TRUE(rig.screens->grabbed.empty());
    rig.advance(0.1);
    EXPECT_TRUE(rig.preview->isCatching());
    // One flag for each of the two windows: both catch clicks, though only one can hold the
    // keyboard.
    EXPECT_EQ(rig.screens->catching, (std::vector<bool> {true, true}));
    // The keyboard goes to the main screen's window.
    EXPECT_EQ(rig.screens->grabbed, std::vector<std::size_t> {1});
    EXPECT_TRUE(rig.preview->watchdog().isRunning());

    // Now at 5.05 seconds, with the words about half way in.
    rig.advance(2.0);
    EXPECT_NEAR(rig.preview->words().level(), 0.5, 0.05);
    // The strength is read from the live words, so the product expected below holds whatever
    // strength the effect's tone has.
    const double strength = rig.preview->words().tone().strength;
    const double tone = rig.screens->levels.back().tone;
    EXPECT_NEAR(rig.screens->tones.back(), tone * strength * 0.7, 1e-9);

    // Settled: all in, and no more steps.
    rig.advance(1.1);
    EXPECT_EQ(rig.preview->words().level(), 1);
    // At 6.15 seconds everything has arrived. An unchanged count over ten more seconds shows that
    // the stepping has stopped, not that it repeats the final level.
    const std::size_t steps = rig.screens->levels.size();
    rig.advance(10);
    EXPECT_EQ(rig.screens->levels.size(), steps);
}

TEST(BreakCoverPreviewTimeline, WithNoInputItFadesOutTwoMinutesAfterSettling)
{
    Rig rig;
    ASSERT_TRUE(rig.show());
    // 6.1 + 119 = 125.1 seconds is still inside the two minutes after settling; 1.5 more makes
    // 126.6 and is past them.
    rig.advance(6.1 + 119);
    EXPECT_TRUE(rig.screens->fades.empty());
    rig.advance(1.5);
    ASSERT_EQ(rig.screens->fades, std::vector<double> {0.8});
    // Leaving is a state of its own: the preview still counts as showing until the fade's callback
    // runs.
    EXPECT_TRUE(rig.preview->isLeaving());
    rig.finishFade();
    EXPECT_FALSE(rig.preview->isShowing());
    EXPECT_EQ(rig.count(kGone), 1);
}

TEST(BreakCoverPreviewEnd, AnyClickOrKeyFadesItOutAndTheFadeEndsIt)
{
    using Wiring = BreakCoverScreensPort::Wiring;
    // The delay before the input decides which side of the three-second mark it falls on. Presses
    // from the watch stand for input anywhere, the wiring callbacks for input in the preview's own
    // windows.
    struct Case {
        const char* name;
        double after;
        std::function<void(Rig&)> input;
    };
    const std::vector<Case> cases {
        {"a click elsewhere before catching", 1, [](Rig& r) { r.presses->press(Press::button); }},
        {"a key anywhere before catching", 0.5, [](Rig& r) { r.presses->press(Press::key); }},
        {"a click anywhere while catching", 4, [](Rig& r) { r.presses->press(Press::button); }},
        {"Esc in a window", 4, [](Rig& r) { r.screens->builds.back().wiring.onEscape(); }},
        {"another key in a window", 4, [](Rig& r) { r.screens->builds.back().wiring.onKey(); }},
        {"a click on a window", 4, [](Rig& r) {
             const Wiring& w = r.screens->builds.back().wiring;
             w.onClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.show());
        rig.advance(c.after);
        c.input(rig);
        EXPECT_TRUE(rig.preview->isLeaving());
        EXPECT_EQ(rig.screens->fades, std::vector<double> {0.8});
        // The windows stop catching and the press watch goes as soon as the fade starts, not when
        // it ends, so the user's next click is not swallowed by a preview on its way out.
        EXPECT_EQ(rig.screens->catching, (std::vector<bool> {false, false}));
        EXPECT_EQ(rig.presses->watching(), 0u);
        // More input while it leaves starts nothing new.
        rig.screens->builds.back().wiring.onKey();
        // The window's callbacks can still fire during the fade, so the preview itself has to
        // ignore them; a second fade would add another entry here.
        EXPECT_EQ(rig.screens->fades.size(), 1u);
        rig.finishFade();
        EXPECT_FALSE(rig.preview->isShowing());
        EXPECT_FALSE(rig.preview->watchdog().isRunning());
        EXPECT_EQ(rig.screens->windows, 0u);
        EXPECT_GE(rig.screens->stillDrops, 1);
        EXPECT_EQ(rig.gone, 1);
        EXPECT_EQ(rig.count(kGone), 1);
    }
}

TEST(BreakCoverPreviewEnd, LateWorkOfAnEarlierShowingIsIgnored)
{
    Rig rig;
    ASSERT_TRUE(rig.show(ScreenEffect::fireflies));
    // A copy, because the next showing adds its own build and back() would then return the new
    // callbacks.
    const BreakCoverScreensPort::Wiring first = rig.screens->builds.back().wiring;
    rig.advance(1);
    rig.presses->press(Press::button);
    // Kept for the same reason: the old fade has to be finishable after a new showing has taken
    // over.
    const auto firstFade = rig.screens->fadeDone;
    ASSERT_TRUE(firstFade);

    // A new showing ends the old one first.
    ASSERT_TRUE(rig.show(ScreenEffect::lighthouse));
    // The first showing was still fading. Starting the second ends it at once and reports it gone,
    // without waiting for the callback.
    EXPECT_EQ(rig.gone, 1);
    firstFade();
    first.onEscape();
    first.onClick();
    EXPECT_TRUE(rig.preview->isShowing());
    EXPECT_FALSE(rig.preview->isLeaving());
    // Its own timeline runs from its own start.
    rig.advance(2.5);
    // The first showing began a second earlier. Measured from that start this would be 3.5 seconds
    // and already catching; from its own start it is 2.5 and must not be.
    EXPECT_FALSE(rig.preview->isCatching());
    rig.advance(0.6);
    EXPECT_TRUE(rig.preview->isCatching());
    // Exactly one watch: the first showing's is gone and has not been left beside the new one.
    EXPECT_EQ(rig.presses->watching(), 1u);
}

TEST(BreakCoverPreviewEnd, SleepScreensAsleepAnotherUserOrALockEndItAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void(FakeSystemEvents&)>>> ending {
        {"sleep", [](FakeSystemEvents& e) { e.sendWillSleep(); }},
        {"screens asleep", [](FakeSystemEvents& e) { e.sendScreensSlept(); }},
        {"another user", [](FakeSystemEvents& e) { e.sendSessionResigned(); }},
        {"locked", [](FakeSystemEvents& e) { e.sendSessionLocked(); }},
    };
    for (const auto& [name, send] : ending) {
        SCOPED_TRACE(name);
        Rig rig;
        ASSERT_TRUE(rig.show());
        rig.advance(4);
        send(rig.events);
        EXPECT_FALSE(rig.preview->isShowing());
        // No fade is started, so the end does not depend on a callback that might come late or not
        // at all once the machine sleeps.
        EXPECT_TRUE(rig.screens->fades.empty());
        EXPECT_EQ(rig.gone, 1);
        // Gone, it hears no more.
        send(rig.events);
        EXPECT_EQ(rig.gone, 1);
    }
    // Waking is reported by the same source, but must not be mistaken for a reason to end.
    Rig rig;
    ASSERT_TRUE(rig.show());
    rig.events.sendDidWake();
    rig.events.sendScreensWoke();
    EXPECT_TRUE(rig.preview->isShowing());
}

TEST(BreakCoverPreviewEnd, OnlyAChangeOfTheScreenFramesEndsIt)
{
    Rig rig;
    ASSERT_TRUE(rig.show());
    ASSERT_TRUE(rig.screens->screensChanged);
    // A change notice with the same frames is ignored; the preview compares geometry and does not
    // trust the notice alone.
    rig.screens->screensChanged();
    EXPECT_TRUE(rig.preview->isShowing());
    // Only the left edge moves and the size stays, so a change of position alone is enough.
    rig.screens->frames[1].moveLeft(1900);
    rig.screens->screensChanged();
    EXPECT_FALSE(rig.preview->isShowing());
    EXPECT_EQ(rig.gone, 1);
}

TEST(BreakCoverPreviewEnd, TheKeyboardGoesBackOnlyWhenOneOfItsWindowsHadIt)
{
    for (const bool catching : {true, false}) {
        SCOPED_TRACE(catching ? "ended while its window had the keyboard" : "ended before it took the keyboard");
        QWidget before;
        QWidget other;
        before.show();
        other.show();
        before.activateWindow();
        ASSERT_TRUE(testing::becomes([&] { return QGuiApplication::focusWindow() == before.windowHandle(); }));
        Rig rig;
        ASSERT_TRUE(rig.show());
        // 3.5 seconds is past the start of catching, so a preview window holds the keyboard; at 1
        // second none does yet.
        rig.advance(catching ? 3.5 : 1);
        ASSERT_EQ(rig.screens->key.has_value(), catching);
        // Meanwhile another window of the program became the key one.
        other.activateWindow();
        ASSERT_TRUE(testing::becomes([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }));
        rig.presses->press(Press::key);
        rig.finishFade();
        // If the preview took the keyboard, it returns it to the window that had it at the start,
        // even though another was activated since. If it never took it, the present window keeps
        // it.
        QWindow* expected = catching ? before.windowHandle() : other.windowHandle();
        EXPECT_TRUE(testing::becomes([&] { return QGuiApplication::focusWindow() == expected; }, 500));
        EXPECT_EQ(QGuiApplication::focusWindow(), expected);
    }
}

// The controller's side: the lock, and the cover before the try-out.

TEST(BreakCoverControllerTryOut, HoldsTheLockWhileTheTryOutShowsAndLetsItGoAfter)
{
    Rig rig(true);
    ASSERT_TRUE(rig.cover->tryOut(ScreenEffect::snowfall, std::nullopt, false));
    EXPECT_TRUE(rig.cover->isTryingOut());
    EXPECT_TRUE(rig.cover->previewShowing());
    EXPECT_TRUE(rig.cover->holdsLock());
    EXPECT_FALSE(BreakCoverLock::take(rig.lockFile));
    rig.advance(1);
    rig.presses->press(Press::key);
    // Held through the fade as well, since the windows are still on screen; it is released only
    // when the fade has finished.
    EXPECT_TRUE(rig.cover->holdsLock());
    rig.finishFade();
    EXPECT_FALSE(rig.cover->isTryingOut());
    EXPECT_FALSE(rig.cover->holdsLock());
    // The lock taken here is a temporary that ends with the check, leaving the file free for the
    // try-out below.
    EXPECT_TRUE(BreakCoverLock::take(rig.lockFile));

    // Ended by the director, and a second try-out replacing the first.
    ASSERT_TRUE(rig.cover->tryOut(ScreenEffect::fireflies, 1, false));
    ASSERT_TRUE(rig.cover->tryOut(ScreenEffect::lighthouse, 1, false));
    // One line from the faded showing above and one from the fireflies that the lighthouse
    // replaced. The lighthouse is still up, so it adds none and the lock stays held.
    EXPECT_EQ(rig.count(kGone), 2);
    EXPECT_TRUE(rig.cover->holdsLock());
    rig.cover->endPreview();
    EXPECT_FALSE(rig.cover->isTryingOut());
    EXPECT_FALSE(rig.cover->holdsLock());
}

TEST(BreakCoverControllerTryOut, RefusedWhileTheCoverShowsTheIntroIsOpenOrAnotherCopyHoldsTheLock)
{
    {
        Rig rig(true);
        rig.cover->show({ScreenEffect::snowfall, false, true});
        ASSERT_TRUE(rig.cover->isShowing());
        EXPECT_FALSE(rig.cover->tryOut(ScreenEffect::fireflies, std::nullopt, false));
        EXPECT_TRUE(rig.screens->builds.empty());
    }
    {
        Rig rig(true);
        rig.introOpen = true;
        EXPECT_FALSE(rig.cover->tryOut(ScreenEffect::fireflies, std::nullopt, false));
        EXPECT_FALSE(rig.cover->holdsLock());
        EXPECT_TRUE(rig.screens->builds.empty());
    }
    {
        Rig rig(true);
        // Nothing has made this rig's lock directory yet, and flock cannot create its file without
        // it.
        fs::create_directories(rig.lockFile.parent_path());
        QProcess holder;
        // With -o the lock stays with flock itself and is not passed on to cat. Cat waits on its
        // input, so the lock lasts until the write channel is closed further down.
        holder.start(QStringLiteral("flock"),
            {QStringLiteral("-o"), QString::fromStdString(rig.lockFile.string()), QStringLiteral("cat")});
        ASSERT_TRUE(holder.waitForStarted());
        // A started process need not have the lock yet, so this polls until taking it fails. A try
        // that succeeds gives the lock straight back, and flock waits for it.
        ASSERT_TRUE(testing::becomes([&] { return !BreakCoverLock::take(rig.lockFile); }));
        rig.log.clear();
        EXPECT_FALSE(rig.cover->tryOut(ScreenEffect::fireflies, std::nullopt, false));
        EXPECT_TRUE(rig.screens->builds.empty());
        // Being refused by another holder is silent: no line is logged.
        EXPECT_TRUE(rig.log.messages(QStringLiteral("effects")).empty());
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished());
    }
    {
        // No screen to show on: the lock goes again.
        Rig rig(true);
        // The lock is taken before the screens are asked, so a failed showing has to give it back
        // or later try-outs would be refused.
        EXPECT_FALSE(rig.cover->tryOut(ScreenEffect::fireflies, 9, false));
        EXPECT_FALSE(rig.cover->holdsLock());
        EXPECT_TRUE(BreakCoverLock::take(rig.lockFile));
    }
}

TEST(BreakCoverControllerTryOut, ACoverShownEndsTheTryOutFirstAndTakesTheLock)
{
    Rig rig(true);
    ASSERT_TRUE(rig.engine.handle(FocusCommand::start));
    ASSERT_TRUE(rig.engine.handle(FocusCommand::skip));
    ASSERT_TRUE(rig.cover->tryOut(ScreenEffect::codeRain, std::nullopt, false));
    // Called with the try-out still up: its windows must be gone and the lock in the cover's hands
    // by the time this returns.
    rig.cover->show({ScreenEffect::snowfall, false, true});
    EXPECT_FALSE(rig.cover->isTryingOut());
    EXPECT_EQ(rig.screens->windows, 0u);
    EXPECT_TRUE(rig.cover->isShowing());
    EXPECT_TRUE(rig.cover->holdsLock());
    EXPECT_EQ(rig.count(kGone), 1);
    rig.cover->end(true);
    EXPECT_FALSE(rig.cover->holdsLock());
}

} // namespace
} // namespace quillet
