/*
 * Drives a real TimerController and Preferences through a NotchEffects model and checks which
 * line, companion and ear hiding come out, which waits are armed and what is logged. Time comes
 * from one manual clock: advancing `manual` moves it and runs the waits that fall due, while the
 * fake wake timer fires only when a test calls it. Display options and quiet are plain fixture
 * fields read through callbacks, so a test that changes one has to call inputsMayHaveChanged()
 * afterwards. Tests begin with runFocus(), or set the preferences and call start() themselves, as
 * the preview tests do.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "core/warped_clock.h"
#include "notch/notch_effects.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_wake_timer.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "preferences/preferences.h"
#include "timer/timer_controller.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;

// Has to equal the focus length of FocusPlan::standard(), because the tests turn fractions of it
// into clock time. With 1500 s, one percent is 15 s.
constexpr double kFocusSeconds = 25 * 60;

// The order of the members matters. timerClock is made from clock, wake is read from wakeOwned
// before timer takes that over, and effects comes last because its callbacks read options and
// quiet and its schedule writes to armed and tolerances. On destruction effects goes first, while
// everything it refers to still exists.
class NotchEffectsTest : public ::testing::Test {
protected:
    // The warp reaches only the clock the timer reads. `manual` stays on the plain clock, so waits
    // are counted in real seconds either way.
    explicit NotchEffectsTest(std::optional<double> warp = std::nullopt)
        : timerClock(warp ? FocusClockPtr(std::make_shared<WarpedClock>(clock, *warp)) : FocusClockPtr(clock))
    {
        // Chooses a look and a companion without switching either on; runFocus() or the test does
        // that. The expected log lines name these two.
        preferences.setFocusLine(OutlineLook::aurora);
        preferences.setCompanion(Companion::cat);
    }
    // Runs before any member is destroyed, so the save queue is synced while the timer still
    // exists.
    void TearDown() override { timer.saveQueue().sync(); }

    // Each wait the model arms, in real seconds.
    Schedule recording()
    {
        // Notes the wait, then passes it on to `manual`, so a recorded wait also runs when its
        // time comes. Entries stay after a wait has run: armed tells what was armed since the last
        // clear(), not what is pending.
        return [this](Duration delay, Duration tolerance, std::function<void()> action) {
            armed.push_back(delay.toSeconds());
            tolerances.push_back(tolerance.toSeconds());
            manual.schedule()(delay, tolerance, std::move(action));
        };
    }
    void runFocus()
    {
        preferences.setFocusLineOn(true);
        preferences.setCompanionOn(true);
        // The timer is still idle here and no effect line is logged for that, so the first line a
        // test sees is the one for the focus.
        effects.start();
        timer.perform(FocusCommand::start);
    }
    QStringList logLines() const
    {
        QStringList out;
        for (const QString& m : logs.messages(QStringLiteral("effects")))
            if (m.startsWith(QStringLiteral("Notch effect:")))
                out << m;
        return out;
    }

    LogCapture logs;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ManualSchedule manual {clock};
    FocusClockPtr timerClock;
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    std::unique_ptr<FakeWakeTimer> wakeOwned = std::make_unique<FakeWakeTimer>();
    // Kept for fire(), since wakeOwned is empty once the timer has been built.
    FakeWakeTimer* wake = wakeOwned.get();
    TimerController timer {timerClock, std::make_shared<InMemoryTimerStateStore>(), FocusPlan::standard(),
        std::move(wakeOwned), std::make_unique<FakeSystemEvents>(), std::make_unique<FakeActivity>()};
    DisplayOptions options;
    bool quiet = false;
    std::vector<double> armed;
    std::vector<double> tolerances;
    NotchEffects effects {preferences, timer, [this] { return options; }, [this] { return quiet; }, recording()};
};

TEST_F(NotchEffectsTest, AMovingLineGlidesOverTheRealTimeLeftAndIsRefreshedEveryMinute)
{
    runFocus();
    // 1500 × 0.4 − 60 is 540 s, nine whole minutes, so the last refresh falls on the very moment
    // checked. 540 / 1500 gives step 36, and the glide is 1500 × 0.64 = 960 s.
    manual.advanceSeconds(kFocusSeconds * 0.4 - 60); // the minute refreshes on the way
    ASSERT_TRUE(effects.light());
    const NotchLight& light = *effects.light();
    EXPECT_EQ(light.look, OutlineLook::aurora);
    EXPECT_EQ(light.step, 36);
    EXPECT_FALSE(light.still);
    EXPECT_TRUE(light.flows);
    EXPECT_EQ(light.tone, NotchLight::Tone::focus);
    ASSERT_TRUE(light.glide);
    EXPECT_NEAR(*light.glide, kFocusSeconds * (1 - light.progress), 1e-6);
    EXPECT_EQ(armed.back(), 60);
    EXPECT_EQ(tolerances.back(), 0.25);
    EXPECT_TRUE(effects.isStepArmed());
    EXPECT_EQ(effects.companion(), Companion::cat);
    EXPECT_FALSE(effects.hidesEars());
    // One line for the light coming on; the refreshes are not worth one.
    EXPECT_THAT(logLines(), ElementsAre("Notch effect: line aurora + cat"));
}

TEST_F(NotchEffectsTest, AStillLineStepsOncePerPercentJustAfterTheMark)
{
    runFocus();
    manual.advanceSeconds(kFocusSeconds * 0.4);
    // Drops the waits of the moving line, so that those counted below were armed after the switch
    // to reduced motion.
    armed.clear();
    options.reduceMotion = true;
    effects.inputsMayHaveChanged();
    ASSERT_EQ(effects.light()->step, 40);
    int lightChanges = 0;
    QObject::connect(&effects, &NotchEffects::lightChanged, [&] { ++lightChanges; });
    effects.inputsMayHaveChanged(); // nothing changed: no recompute, no second step
    ASSERT_EQ(armed.size(), 1u);
    // The clock stands at 600 s, exactly on 40 %. The 41 % mark is at 615 s and the wait ends 0.02
    // s past it.
    EXPECT_NEAR(armed[0], 15.02, 1e-6);
    armed.clear();

    manual.advanceSeconds(15.02);
    ASSERT_TRUE(effects.light());
    EXPECT_EQ(effects.light()->step, 41);
    // The elapsed share is about 0.410013 by now, but a still line reports the whole percent.
    EXPECT_DOUBLE_EQ(effects.light()->progress, 0.41);
    EXPECT_EQ(effects.light()->glide, std::nullopt);
    EXPECT_TRUE(effects.light()->still);
    EXPECT_EQ(lightChanges, 1);
    ASSERT_EQ(armed.size(), 1u); // exactly one step pending, not one per recompute
    EXPECT_NEAR(armed[0], 15.0, 1e-6); // from 0.02 s past the mark

    // 99 % still gets its step to 100 %; at 100 % nothing more is armed.
    manual.advanceSeconds(kFocusSeconds * 0.585);
    // 615.02 + 877.5 is 1492.52 s, about 99.5 %, which still counts as step 99. The last mark, at
    // 1500 s, lies within the 7.6 s advanced next.
    EXPECT_EQ(effects.light()->step, 99);
    EXPECT_TRUE(effects.isStepArmed());
    manual.advanceSeconds(7.6);
    // The light is still there at 100 % because the fake wake timer has not fired, so the focus
    // has not been ended.
    EXPECT_EQ(effects.light()->step, 100);
    EXPECT_FALSE(effects.isStepArmed());
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(NotchEffectsTest, APausedLineDoesNotFlowNorGlideAndArmsNothing)
{
    runFocus();
    manual.advanceSeconds(30);
    timer.perform(FocusCommand::pause);
    ASSERT_TRUE(effects.light());
    EXPECT_FALSE(effects.light()->flows);
    EXPECT_EQ(effects.light()->glide, std::nullopt);
    EXPECT_FALSE(effects.isStepArmed());
}

TEST_F(NotchEffectsTest, ABreakOrIdleShowsNothingAndEveryChangeOfLookOrCompanionIsLoggedOnce)
{
    runFocus();
    timer.perform(FocusCommand::skip); // into the break
    EXPECT_EQ(effects.light(), std::nullopt);
    EXPECT_EQ(effects.companion(), std::nullopt);
    EXPECT_FALSE(effects.hidesEars());
    EXPECT_FALSE(effects.isStepArmed());
    timer.perform(FocusCommand::reset);
    EXPECT_EQ(effects.light(), std::nullopt);
    // Break and idle show the same nothing, so the reset adds no second "none" line.
    EXPECT_THAT(logLines(), ElementsAre("Notch effect: line aurora + cat", "Notch effect: none"));
}

TEST_F(NotchEffectsTest, AFocusHeldAsDoneShowsNothing)
{
    runFocus();
    manual.advanceSeconds(kFocusSeconds + 1);
    // Moving the clock past the end is not enough to make the engine done; the wake has to fire as
    // well.
    wake->fire();
    ASSERT_TRUE(timer.engine().isDone());
    EXPECT_EQ(effects.light(), std::nullopt);
    EXPECT_EQ(effects.companion(), std::nullopt);
    EXPECT_FALSE(effects.hidesEars());
    EXPECT_FALSE(effects.isStepArmed());
    EXPECT_EQ(logLines().back(), "Notch effect: none");
}

TEST_F(NotchEffectsTest, ACallOrTheCoverWordsHideEverything)
{
    runFocus();
    struct Row {
        bool call, words;
        const char* line;
    };
    const Row rows[] {
        {true, false, "Notch effect: none (ears hidden until hover) (quiet: a call is on)"},
        {false, true, "Notch effect: none (ears hidden until hover)"},
    };
    for (const Row& r : rows) {
        // Drops the line logged when the previous row was undone.
        logs.clear();
        quiet = r.call;
        // In each row just one of these two calls changes something, the other repeats the value
        // already set. That is why exactly one line is expected.
        effects.inputsMayHaveChanged();
        effects.setCoverWordsShow(r.words);
        EXPECT_EQ(effects.light(), std::nullopt);
        EXPECT_EQ(effects.companion(), std::nullopt);
        EXPECT_TRUE(effects.hidesEars());
        EXPECT_FALSE(effects.isStepArmed());
        EXPECT_THAT(logLines(), ElementsAre(r.line));

        quiet = false;
        effects.inputsMayHaveChanged();
        effects.setCoverWordsShow(false);
        ASSERT_TRUE(effects.light());
        EXPECT_FALSE(effects.hidesEars());
    }
}

TEST_F(NotchEffectsTest, TheCoverWordsSetTwiceChangeOnce)
{
    runFocus();
    int shownChanges = 0;
    QObject::connect(&effects, &NotchEffects::coverWordsShowChanged, [&] { ++shownChanges; });
    logs.clear();
    effects.setCoverWordsShow(true);
    effects.setCoverWordsShow(true);
    EXPECT_TRUE(effects.coverWordsShow());
    EXPECT_EQ(shownChanges, 1);
    EXPECT_EQ(logLines().size(), 1);
    effects.setCoverWordsShow(false);
    EXPECT_EQ(shownChanges, 2);
    EXPECT_TRUE(effects.light());
}

TEST_F(NotchEffectsTest, ThePreviewGrowsForSevenSecondsAndASecondOneRestarts)
{
    preferences.setFocusLineOn(true);
    preferences.setCompanionOn(true);
    effects.start();
    effects.previewWhileRunning();
    ASSERT_TRUE(effects.preview());
    ASSERT_TRUE(effects.light());
    EXPECT_EQ(effects.light()->step, 15);
    EXPECT_TRUE(effects.light()->flows);
    EXPECT_EQ(effects.companion(), Companion::cat); // idle, yet the preview shows it

    manual.advanceSeconds(1.2);
    EXPECT_EQ(effects.light()->step, 90);
    manual.advanceSeconds(1.8);
    effects.previewWhileRunning(); // at 3 s: from the start again
    EXPECT_EQ(effects.light()->step, 15);
    // The first preview would have ended 4 s into this one. A preview that is still up after 6.9 s
    // shows that the restart also did away with the old end.
    manual.advanceSeconds(6.9);
    EXPECT_TRUE(effects.preview());
    EXPECT_EQ(effects.light()->step, 90);
    manual.advanceSeconds(0.1);
    EXPECT_EQ(effects.preview(), std::nullopt);
    EXPECT_EQ(effects.light(), std::nullopt);
    EXPECT_EQ(effects.companion(), std::nullopt);
}

TEST_F(NotchEffectsTest, APreviewOfTheCompanionAloneOrOfNothing)
{
    preferences.setFocusLineOn(false);
    preferences.setCompanionOn(false);
    effects.start();
    effects.previewWhileRunning(); // both off
    EXPECT_EQ(effects.preview(), std::nullopt);

    preferences.setCompanionOn(true);
    timer.perform(FocusCommand::start);
    timer.perform(FocusCommand::skip); // a break
    // A break shows no companion by itself, so the cat seen here comes from the preview alone. The
    // line is switched off, which leaves the preview without an effect.
    effects.previewWhileRunning();
    EXPECT_EQ(effects.light(), std::nullopt);
    EXPECT_EQ(effects.companion(), Companion::cat);
    EXPECT_EQ(effects.preview()->effect, NotchPreview::Effect::none);
    manual.advanceSeconds(6.99);
    EXPECT_EQ(effects.companion(), Companion::cat);
    manual.advanceSeconds(0.01);
    EXPECT_EQ(effects.companion(), std::nullopt);
}

class FrozenClockNotchEffectsTest : public NotchEffectsTest {
protected:
    // With a warp of 0 the timer's clock stands still while real time goes on, so no real moment
    // can be given for the next percent or for the end.
    FrozenClockNotchEffectsTest()
        : NotchEffectsTest(0.0)
    {
    }
};

TEST_F(FrozenClockNotchEffectsTest, AClockThatDoesNotRunGivesNoGlideAndNoStep)
{
    runFocus();
    ASSERT_TRUE(effects.light());
    EXPECT_EQ(effects.light()->glide, std::nullopt);
    EXPECT_FALSE(effects.isStepArmed());
}

} // namespace
} // namespace quillet
