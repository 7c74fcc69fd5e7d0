/*
 * Checks what the timer shows by driving a real focus engine on a manual clock and comparing the
 * resulting TimerDisplay with literal texts, fractions and flags. A Rig starts idle, commands and
 * elapsed time bring it into a state, and a TimerDisplay built from its engine then holds the
 * values of that instant. The state has to be reached before the display is built, because a
 * finished display does not follow the engine. Pomodoro states come from one parameter table,
 * while the reminder mode and the day's segments loop over tables of their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "tests/timer/fake_translator_support.h"
#include "timer/phase_glyph.h"
#include "timer/timer_display.h"

namespace quillet {
namespace {

using Action = TimerDisplay::PrimaryAction;
using Ears = TimerDisplay::Ears;
using Look = TimerDisplay::Look;
using Tone = TimerDisplay::Tone;

// Short breaks of 5 minutes, a long one of 15 and four rounds are what the expected texts below
// count on. A finished focus waits for a command with this plan: after 1500 s the table expects
// "Done" and not a running break.
FocusPlan pomodoroPlan(int focusMinutes = 25)
{
    return FocusPlan(focusMinutes, 5, 15, 4, false);
}

// With this plan a focus turns into its break without a command: 1200.5 s after the start, 0.5 s
// past the 20 minutes, the reminder table expects a running break.
FocusPlan reminderPlan()
{
    FocusPlan plan(20, 5, 15, 4, true);
    plan.repeatsForever = true;
    return plan;
}

// An engine on a hand-moved clock, brought into a state by commands and time.
class Rig {
public:
    explicit Rig(FocusPlan plan) : engine(clock, std::move(plan)) {}

    // A refused command is recorded as a failure but does not end the test, so the steps chained
    // after it still run and may fail as a consequence.
    Rig& run(FocusCommand command)
    {
        const auto result = engine.handle(command);
        EXPECT_TRUE(result.hasValue()) << "refused: " << toString(command);
        return *this;
    }
    // The clock moves first so that engine.advance() works with the new time; the other way round
    // it would still see the old one.
    Rig& pass(double seconds)
    {
        clock->advance(Duration::fromSeconds(seconds));
        engine.advance();
        return *this;
    }
    // Backdates the departure, so the time since then does not count as focus. After 300 s,
    // goAway(60) leaves 240 s counted, which is 0.16 of 1500 s and shows as 21:00.
    Rig& goAway(double secondsAgo)
    {
        engine.wentAway(clock->now() - Duration::fromSeconds(secondsAgo));
        return *this;
    }
    // Each skip ends the current phase and starts the next. From a started round 1, one skip
    // reaches the short break, two reach the focus of round 2, and seven reach the long break
    // after round 4.
    Rig& skips(int count)
    {
        for (int i = 0; i < count; ++i)
            run(FocusCommand::skip);
        return *this;
    }

    // Must stay declared before the engine: members are initialised in declaration order, and the
    // engine's constructor is handed this clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine;
};

// One row of the parameter table: how to reach a state and what the display must then show. Texts
// are UTF-8, because some labels hold a middle dot, and are converted with fromUtf8 before
// comparing.
struct StateCase {
    const char* name;
    // Runs on a fresh, idle Rig, so a row has to start the timer itself if it needs it running.
    std::function<void(Rig&)> setUp;
    const char* time;
    const char* spokenTime;
    double progress;
    // Follows progress during a focus but runs backwards during a break: 60 s into a 300 s break
    // progress is 0.2 and this is 0.8. A finished break has 1 for both.
    double iconProgress;
    const char* label;
    Tone tone;
    Look look;
    Action primaryAction;
    const char* primaryTitle;
    const char* skipTitle;
    const char* restartTitle;
    // One flag stands for three, since skip, restart and stop are offered together: not while
    // idle, but in the running, paused and done states of the table.
    bool canSkipRestartStop;
    const char* announcement;
    const char* glyph;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of dumping the struct's bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds the test names from this, so a row's name must be unique and made of letters,
// digits or underscores. The loop tables further down use their names just in messages and may
// contain spaces.
std::string nameOf(const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; }

class TimerDisplayStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(TimerDisplayStates, ShowsThePhaseAndState)
{
    const StateCase& c = GetParam();
    Rig rig(pomodoroPlan());
    c.setUp(rig);
    // None done of a target of four; the segments and the day text have their own tests.
    const TimerDisplay d(rig.engine, 0, 4);

    EXPECT_FALSE(d.isReminder);
    EXPECT_TRUE(d.hasPrimary);
    EXPECT_EQ(d.time, QString::fromUtf8(c.time));
    EXPECT_EQ(d.spokenTime, QString::fromUtf8(c.spokenTime));
    EXPECT_NEAR(d.progress, c.progress, 1e-9);
    EXPECT_NEAR(d.iconProgress, c.iconProgress, 1e-9);
    EXPECT_EQ(d.label, QString::fromUtf8(c.label));
    EXPECT_EQ(d.tone, c.tone);
    EXPECT_EQ(d.look, c.look);
    // Every row uses the 25-minute plan, far below the 100 minutes at which the ears turn wide.
    EXPECT_EQ(d.ears, Ears::normal);
    EXPECT_EQ(d.primaryAction, c.primaryAction);
    EXPECT_EQ(d.primaryTitle, QString::fromUtf8(c.primaryTitle));
    EXPECT_EQ(d.skipTitle, QString::fromUtf8(c.skipTitle));
    EXPECT_EQ(d.restartTitle, QString::fromUtf8(c.restartTitle));
    EXPECT_EQ(d.canSkip, c.canSkipRestartStop);
    EXPECT_EQ(d.canRestart, c.canSkipRestartStop);
    EXPECT_EQ(d.canStop, c.canSkipRestartStop);
    EXPECT_EQ(d.announcement(), QString::fromUtf8(c.announcement));
    EXPECT_EQ(PhaseGlyph::of(d).symbol, c.glyph);
    // Phase, round and the paused and done flags are compared with the engine itself, so the table
    // need not repeat them.
    EXPECT_EQ(d.phase, rig.engine.phase());
    EXPECT_EQ(d.round, rig.engine.round());
    EXPECT_EQ(d.rounds, 4);
    EXPECT_EQ(d.isPaused, rig.engine.isPaused());
    EXPECT_EQ(d.isDone, rig.engine.isDone());
}

// Shared by the running and the paused row of round 1: pausing changes the label but not the
// announcement.
const char* const kFocusStarted = "Focus started. Round 1 of 4.";

INSTANTIATE_TEST_SUITE_P(Pomodoro, TimerDisplayStates,
    ::testing::Values(
        StateCase {"Idle", [](Rig&) {}, "25:00", "25 minutes", 0, 0, "Ready to focus", Tone::ready, Look::ready,
            Action::start, "Start Focus", "Skip to Break", "Restart Round", false, "Timer stopped", "timer"},
        StateCase {"FocusRunning", [](Rig& r) { r.run(FocusCommand::start).pass(600); }, "15:00", "15 minutes left",
            0.4, 0.4, "Focus · Round 1 of 4", Tone::focus, Look::running, Action::pause, "Pause", "Skip to Break",
            "Restart Round", true, kFocusStarted, "briefcase"},
        StateCase {"FocusPausedByUser",
            [](Rig& r) { r.run(FocusCommand::start).pass(1410.5).run(FocusCommand::pause); }, "1:30",
            "1 minute, 30 seconds left", 1410.5 / 1500, 1410.5 / 1500, "Paused · Round 1 of 4", Tone::focus, Look::running,
            Action::resume, "Resume", "Skip to Break", "Restart Round", true, kFocusStarted, "pause.fill"},
        StateCase {"FocusAwayInRoundTwo", [](Rig& r) { r.run(FocusCommand::start).skips(2).pass(300).goAway(60); },
            "21:00", "21 minutes left", 0.16, 0.16, "Away · Round 2 of 4", Tone::focus, Look::running,
            Action::resume, "Resume", "Skip to Break", "Restart Round", true, "Focus started. Round 2 of 4.", "pause.fill"},
        StateCase {"FocusDone", [](Rig& r) { r.run(FocusCommand::start).pass(1500); }, "Done", "Done", 1, 1,
            "Round 1 done", Tone::done, Look::focusDone, Action::start, "Start Break", "Skip to Break",
            "Restart Round", true, "Round 1 done. Start your break when you're ready.", "checkmark"},
        StateCase {"ShortBreakRunning", [](Rig& r) { r.run(FocusCommand::start).skips(1).pass(60); }, "4:00",
            "4 minutes left", 0.2, 0.8, "Short break", Tone::rest, Look::running, Action::pause, "Pause",
            "Skip Break", "Restart Break", true, "Short break started.", "cup.and.heat.waves"},
        StateCase {"ShortBreakPaused",
            [](Rig& r) { r.run(FocusCommand::start).skips(1).pass(150).run(FocusCommand::pause); }, "2:30",
            "2 minutes, 30 seconds left", 0.5, 0.5, "Paused · Short break", Tone::rest, Look::running,
            Action::resume, "Resume", "Skip Break", "Restart Break", true, "Short break started.", "pause.fill"},
        StateCase {"ShortBreakDone", [](Rig& r) { r.run(FocusCommand::start).skips(1).pass(300); }, "Done", "Done",
            1, 1, "Break over", Tone::ready, Look::ready, Action::start, "Start Round 2", "Skip to Focus",
            "Restart Break", true, "Break over. Start the next round when you're ready.", "timer"},
        StateCase {"LongBreakRunning", [](Rig& r) { r.run(FocusCommand::start).skips(7).pass(0.5); }, "15:00",
            "15 minutes left", 0.5 / 900, 1 - 0.5 / 900, "Long break", Tone::rest, Look::running, Action::pause,
            "Pause", "Skip Break", "Restart Break", true, "Long break started.", "cup.and.heat.waves"},
        StateCase {"LongBreakDoneInRoundFour", [](Rig& r) { r.run(FocusCommand::start).skips(7).pass(900); }, "Done",
            "Done", 1, 1, "Break over", Tone::ready, Look::ready, Action::start, "Start Round 1", "Skip to Focus",
            "Restart Break", true, "Break over. Start the next round when you're ready.", "timer"}),
    nameOf);

// Rounding up keeps the clock from showing zero while time is left: 0.4 s still reads 0:01. Whole
// seconds stay as they are, so 1.0 s elapsed gives 24:59 at once.
TEST(TimerDisplay, RoundsTheTimeLeftUp)
{
    const std::pair<double, const char*> cases[] = {
        {0.8, "25:00"},     // 1499.2 s left
        {1.0, "24:59"},
        {1499.6, "0:01"},   // 0.4 s left
        {1440.5, "1:00"},   // 59.5 s left
        {1440.0, "1:00"},
    };
    for (const auto& [elapsed, text] : cases) {
        Rig rig(pomodoroPlan());
        rig.run(FocusCommand::start).pass(elapsed);
        EXPECT_EQ(TimerDisplay(rig.engine, 0, 4).time, QString::fromUtf8(text)) << elapsed;
    }
}

TEST(TimerDisplay, IdleShowsThePlansFocusLengthIncludingATestLength)
{
    FocusPlan plan = pomodoroPlan(50);
    EXPECT_EQ(TimerDisplay(Rig(plan).engine, 0, 4).time, QStringLiteral("50:00"));
    // A test length takes the place of the 50 minutes, and 89.3 s rounds up to 90, hence 1:30.
    plan.testLength = Duration::fromSeconds(89.3);
    // The Rig is a temporary that is gone after this statement, so the checks below read values
    // the display holds itself.
    const TimerDisplay d(Rig(plan).engine, 0, 4);
    EXPECT_EQ(d.time, QStringLiteral("1:30"));
    EXPECT_EQ(d.spokenTime, QStringLiteral("1 minute, 30 seconds"));
}

// The day's counts go in as the caller would pass them; segments lists the expected fill of each
// one, from 0 to 1.
struct SegmentCase {
    const char* name;
    std::function<void(Rig&)> setUp;
    std::int64_t doneToday;
    std::int64_t target;
    std::vector<double> segments;
};

// Done rounds come first as full segments, then a focus that is running or paused adds its
// fraction, and empty ones fill up to the target. With 2 done of 4 and 600 of 1500 s run, that is
// 1, 1, 0.4, 0. A finished focus adds no segment of its own, as the count passed in already covers
// it. Beyond the target the list grows: 9 done of 8 plus a running focus makes 10.
TEST(TimerDisplay, SegmentsCountTheDaysRoundsAndTheRunningFocus)
{
    const SegmentCase cases[] = {
        {"idle", [](Rig&) {}, 2, 4, {1, 1, 0, 0}},
        {"running focus", [](Rig& r) { r.run(FocusCommand::start).pass(600); }, 2, 4, {1, 1, 0.4, 0}},
        {"paused focus", [](Rig& r) { r.run(FocusCommand::start).pass(300).run(FocusCommand::pause); }, 0, 1, {0.2}},
        {"done focus", [](Rig& r) { r.run(FocusCommand::start).pass(1500); }, 3, 4, {1, 1, 1, 0}},
        {"break", [](Rig& r) { r.run(FocusCommand::start).skips(1); }, 1, 4, {1, 0, 0, 0}},
        {"over the target", [](Rig& r) { r.run(FocusCommand::start).pass(600); }, 9, 8,
            {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.4}},
        {"done today over the target while idle", [](Rig&) {}, 3, 2, {1, 1, 1}},
        {"counts below zero", [](Rig&) {}, -3, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(pomodoroPlan());
        c.setUp(rig);
        const TimerDisplay d(rig.engine, c.doneToday, c.target);
        // Has to be fatal, since the loop below indexes both lists by the expected size.
        ASSERT_EQ(d.segments.size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i)
            EXPECT_NEAR(d.segments[i], c.segments[i], 1e-9) << "segment " << i;
        // The day keeps the counts as given, even the -3 and -1 that yield no segments.
        EXPECT_EQ(d.day, (DayProgress {c.doneToday, c.target}));
    }
}

// Rows are filled eight at a time with the rest in the last one, so 17 segments give 8, 8 and 1,
// and none give no row at all.
TEST(TimerDisplay, SegmentRowsHoldEightEach)
{
    Rig rig(pomodoroPlan());
    TimerDisplay d(rig.engine, 0, 1);
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {}}, {1, {1}}, {8, {8}}, {9, {8, 1}}, {17, {8, 8, 1}}, {24, {8, 8, 8}},
    };
    for (const auto& [count, rowSizes] : cases) {
        // segmentRows() works from the segments as they are now, so the test can set them
        // directly. Numbering them 0, 1, 2 and so on makes a swapped or lost one visible.
        d.segments.assign(count, 0.0);
        for (std::size_t i = 0; i < count; ++i)
            d.segments[i] = double(i);
        const auto rows = d.segmentRows();
        ASSERT_EQ(rows.size(), rowSizes.size()) << count;
        // Runs on across the rows, so the order is checked over row ends too.
        double next = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), rowSizes[r]);
            for (double v : rows[r])
                EXPECT_EQ(v, next++) << "segments keep their order";
        }
    }
}

TEST(TimerDisplay, DayTextNamesDoneAndTarget)
{
    Rig rig(pomodoroPlan());
    EXPECT_EQ(TimerDisplay(rig.engine, 3, 8).dayText(), QStringLiteral("3 of 8 rounds today"));
    EXPECT_EQ(TimerDisplay(rig.engine, 0, 1).dayText(), QStringLiteral("0 of 1 rounds today"));
}

// Width follows the state as well as the length: a 120-minute focus is wide while running, paused
// or away, but not when idle, done or in its break.
TEST(TimerDisplay, ALongFocusNeedsWideEarsOnlyWhileItCounts)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> setUp;
        Ears ears;
    };
    const Case cases[] = {
        {"idle", [](Rig&) {}, Ears::normal},
        {"running", [](Rig& r) { r.run(FocusCommand::start).pass(10); }, Ears::wide},
        {"paused", [](Rig& r) { r.run(FocusCommand::start).pass(10).run(FocusCommand::pause); }, Ears::wide},
        {"away", [](Rig& r) { r.run(FocusCommand::start).pass(100).goAway(30); }, Ears::wide},
        {"done", [](Rig& r) { r.run(FocusCommand::start).pass(7200); }, Ears::normal},
        {"its break", [](Rig& r) { r.run(FocusCommand::start).skips(1); }, Ears::normal},
    };
    for (const auto& c : cases) {
        Rig rig(pomodoroPlan(120));
        c.setUp(rig);
        EXPECT_EQ(TimerDisplay(rig.engine, 0, 4).ears, c.ears) << c.name;
        // The static function needs just the engine and must agree with the full display in every
        // case.
        EXPECT_EQ(TimerDisplay::earsFor(rig.engine), c.ears) << c.name;
    }
    // Exactly 100 minutes is already wide; 99 is not.
    Rig hundred(pomodoroPlan(100));
    hundred.run(FocusCommand::start);
    EXPECT_EQ(TimerDisplay::earsFor(hundred.engine), Ears::wide);
    Rig ninetyNine(pomodoroPlan(99));
    ninetyNine.run(FocusCommand::start);
    EXPECT_EQ(TimerDisplay::earsFor(ninetyNine.engine), Ears::normal);
}

struct ReminderCase {
    const char* name;
    std::function<void(Rig&)> setUp;
    // False passes no wording, and the label then falls back to "Focus" instead of "Work".
    bool withWords;
    const char* label;
    Tone tone;
    Action primaryAction;
    const char* primaryTitle;
    const char* glyph;
};

// In this mode the announcement equals the label, there are no segments, and the look stays
// running even while idle.
TEST(TimerDisplay, TheBreakReminderModeUsesItsWordsAndOffersNoSkipRestartOrStop)
{
    const ReminderCase cases[] = {
        {"idle", [](Rig&) {}, true, "Work", Tone::ready, Action::start, "Start Focus", "briefcase"},
        {"working", [](Rig& r) { r.run(FocusCommand::start).pass(60); }, true, "Work", Tone::focus, Action::pause,
            "Pause", "briefcase"},
        {"working without words", [](Rig& r) { r.run(FocusCommand::start).pass(60); }, false, "Focus", Tone::focus,
            Action::pause, "Pause", "briefcase"},
        {"paused", [](Rig& r) { r.run(FocusCommand::start).pass(60).run(FocusCommand::pause); }, true,
            "Paused · Work", Tone::focus, Action::resume, "Resume", "pause.fill"},
        {"away", [](Rig& r) { r.run(FocusCommand::start).pass(600).goAway(120); }, true, "Away · Work", Tone::focus,
            Action::resume, "Resume", "pause.fill"},
        {"break", [](Rig& r) { r.run(FocusCommand::start).pass(1200.5); }, true, "Break", Tone::rest, Action::pause,
            "Pause", "cup.and.heat.waves"},
        {"paused break", [](Rig& r) { r.run(FocusCommand::start).pass(1200.5).run(FocusCommand::pause); }, true,
            "Paused · Break", Tone::rest, Action::resume, "Resume", "pause.fill"},
    };
    const ReminderWords words = reminderWording(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(reminderPlan());
        c.setUp(rig);
        const TimerDisplay d(rig.engine, 5, 8, c.withWords ? &words : nullptr);
        EXPECT_TRUE(d.isReminder);
        // While idle no main button is offered, although its action and title are still filled in
        // as a start.
        EXPECT_EQ(d.hasPrimary, rig.engine.phase() != FocusPhase::idle);
        EXPECT_EQ(d.label, QString::fromUtf8(c.label));
        EXPECT_EQ(d.announcement(), d.label);
        EXPECT_EQ(d.tone, c.tone);
        EXPECT_EQ(d.look, Look::running);
        EXPECT_EQ(PhaseGlyph::of(d).symbol, c.glyph);
        EXPECT_EQ(d.primaryAction, c.primaryAction);
        EXPECT_EQ(d.primaryTitle, QString::fromUtf8(c.primaryTitle));
        EXPECT_TRUE(d.segments.empty());
        EXPECT_TRUE(d.segmentRows().empty());
        EXPECT_FALSE(d.canSkip);
        EXPECT_FALSE(d.canRestart);
        EXPECT_FALSE(d.canStop);
        // The day's counts are kept although no segments are made from them.
        EXPECT_EQ(d.day, (DayProgress {5, 8}));
    }
}

TEST(PhaseGlyph, PausedAndDoneGlyphsUseTheirOwnFonts)
{
    Rig rig(pomodoroPlan());
    EXPECT_EQ(PhaseGlyph::of(TimerDisplay(rig.engine, 0, 4)).font, PhaseGlyph::Font::body);
    rig.run(FocusCommand::start).pass(60).run(FocusCommand::pause);
    EXPECT_EQ(PhaseGlyph::of(TimerDisplay(rig.engine, 0, 4)), (PhaseGlyph {"pause.fill", PhaseGlyph::Font::footnoteBold}));
    // 60 s before the pause and 1440 s after it add up to the 1500 s of the focus, so it is just
    // done.
    rig.run(FocusCommand::resume).pass(1440);
    EXPECT_EQ(PhaseGlyph::of(TimerDisplay(rig.engine, 0, 4)), (PhaseGlyph {"checkmark", PhaseGlyph::Font::bodySemibold}));
}

TEST(TimerDisplay, ToneColours)
{
    const std::pair<Tone, std::array<int, 3>> cases[] = {
        {Tone::focus, {195, 175, 254}},
        {Tone::rest, {248, 157, 201}},
        {Tone::done, {254, 163, 139}},
        {Tone::ready, {229, 229, 234}},
    };
    // Channels are fractions from 0 to 1, so the table's byte values are divided by 255.0; an
    // integer 255 would cut the quotient down to 0 or 1.
    for (const auto& [tone, rgb] : cases) {
        const TimerDisplay::Color c = TimerDisplay::color(tone);
        EXPECT_DOUBLE_EQ(c.red, rgb[0] / 255.0) << int(tone);
        EXPECT_DOUBLE_EQ(c.green, rgb[1] / 255.0) << int(tone);
        EXPECT_DOUBLE_EQ(c.blue, rgb[2] / 255.0) << int(tone);
    }
}

TEST(TimerDisplay, EqualityTellsWhetherAnythingShownChanged)
{
    Rig rig(pomodoroPlan());
    rig.run(FocusCommand::start).pass(10.2);
    const TimerDisplay first(rig.engine, 1, 4);
    EXPECT_EQ(first, TimerDisplay(rig.engine, 1, 4));
    EXPECT_NE(first, TimerDisplay(rig.engine, 2, 4));
    // Going from 10.2 to 10.7 s leaves the text at 24:50, because 1489.8 and 1489.3 both round up
    // to 1490, yet the displays differ through progress. The engine is not advanced here: a new
    // display reads the current time by itself.
    rig.clock->advance(Duration::fromSeconds(0.5));
    EXPECT_NE(first, TimerDisplay(rig.engine, 1, 4)) << "progress moved";
    TimerDisplay other = first;
    // The last of the four segments was 0, being beyond the one done round and the running one, so
    // 0.5 is a real change.
    other.segments.back() = 0.5;
    EXPECT_NE(first, other);
}

TEST(TimerDisplay, TextsComeFromTheDefaultTableWithPlaceholdersInTheTranslationsOrder)
{
    // Translations have to be in place before the display is built, since its titles and labels
    // are filled in then.
    testing::FakeTranslator translator;
    translator.add("Localizable", "Round %lld of %lld", QStringLiteral("%2$lld rounds, this is %1$lld"));
    translator.add("Localizable", "Focus", QStringLiteral("Fokus"));
    translator.add("Localizable", "%@ left", QStringLiteral("noch %@"));
    translator.add("Localizable", "%n minutes", QStringLiteral("%n Minuten"));
    translator.add("Localizable", "Pause", QStringLiteral("Anhalten"));
    translator.add("Localizable", "%lld of %lld rounds today", QStringLiteral("%1$lld/%2$lld heute"));
    // The same key in another table must not be picked up, so the skip title below stays English.
    translator.add("Direct", "Skip to Break", QStringLiteral("wrong table"));

    Rig rig(pomodoroPlan());
    rig.run(FocusCommand::start).skips(2).pass(300);
    const TimerDisplay d(rig.engine, 1, 4);
    // Two translated pieces are joined here, and the numbered placeholders let the total come
    // before the round.
    EXPECT_EQ(d.label, QStringLiteral("Fokus · 4 rounds, this is 2"));
    // Nested lookup: 1200 s left first becomes "20 Minuten", which then goes into the translated
    // "left" phrase.
    EXPECT_EQ(d.spokenTime, QStringLiteral("noch 20 Minuten"));
    EXPECT_EQ(d.primaryTitle, QStringLiteral("Anhalten"));
    EXPECT_EQ(d.dayText(), QStringLiteral("1/4 heute"));
    EXPECT_EQ(d.skipTitle, QStringLiteral("Skip to Break"));
    EXPECT_EQ(d.time, QStringLiteral("20:00")) << "the clock text is not translated";
}

} // namespace
} // namespace quillet
