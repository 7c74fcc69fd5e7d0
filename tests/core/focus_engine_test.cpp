/*
 * Checks the FocusEngine's state machine: which commands each state accepts, which events come out
 * and in what order, and when deadlines fall. Time comes from a manual clock that a test moves by
 * hand; the engine notices the change when advance or handle is called. A handled command first
 * deals with whatever is due and then acts, and it returns the events of both. Most tests follow
 * one pattern: start a focus, move the clock, call the engine, then compare the events as text
 * along with phase, round and deadlines. The plan used throughout has a 1500 s focus, breaks of
 * 300 and 900 s and four rounds, unless a test changes it.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "tests/core/engine_support.h"

namespace quillet {
namespace {

// Auto-start is off unless asked for, so a phase that reaches its end is held there until a
// command moves on.
FocusPlan plan(bool autoStart = false)
{
    return FocusPlan(25, 5, 15, 4, autoStart);
}

// The clock begins at zero, so in a test that starts its focus at once an engine instant equals
// the seconds since that start. Tests that loop over cases replace the clock to get this again.
class FocusEngineTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    FocusEngine make(FocusPlan p = plan()) { return FocusEngine(clock, std::move(p)); }
    void wait(Duration d) { clock->advance(d); }
    // Moves the clock to the engine's next deadline and advances it there.
    FocusEvents toNextDeadline(FocusEngine& e)
    {
        // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. The
        // check further down then keeps a missing deadline from being read and the clock from
        // being moved by a negative amount.
        auto next = e.nextDeadline();
        EXPECT_TRUE(next.has_value());
        if (next && *next > clock->now())
            wait(*next - clock->now());
        return e.advance();
    }
    FocusEvents must(FocusEngine& e, FocusCommand c)
    {
        // On a refusal the test is marked as failed and an empty list comes back, so callers that
        // need a certain event use at(), which throws instead of reading past the end.
        auto r = e.handle(c);
        EXPECT_TRUE(r.hasValue()) << toString(c);
        return r.hasValue() ? r.value() : FocusEvents {};
    }
};

TEST_F(FocusEngineTest, NewEngineIsIdleWithNothingToReport)
{
    FocusEngine e = make();
    EXPECT_EQ(e.phase(), FocusPhase::idle);
    EXPECT_EQ(e.round(), 0);
    EXPECT_FALSE(e.isDone());
    EXPECT_FALSE(e.isRunning());
    EXPECT_FALSE(e.isPaused());
    EXPECT_EQ(e.phaseLength(), Duration::zero());
    EXPECT_EQ(e.elapsed(), Duration::zero());
    EXPECT_EQ(e.remaining(), Duration::zero());
    // An idle engine has a phase length of zero; progress must come out as 0 and not as the result
    // of 0 divided by 0.
    EXPECT_EQ(e.progress(), 0.0);
    EXPECT_FALSE(e.phaseEnd());
    EXPECT_FALSE(e.endDate());
    EXPECT_FALSE(e.nextDeadline());
    EXPECT_TRUE(e.advance().empty());
}

// Every command in every state: accepted or refused, and what it reports.
struct CommandCase {
    // Must equal one of the names in the test's list of states, which is how a row finds its
    // set-up.
    const char* state;
    FocusCommand command;
    bool accepted;
    std::vector<std::string> events;
    FocusPhase phaseAfter;
    int roundAfter;
};

TEST_F(FocusEngineTest, EveryCommandInEveryState)
{
    using C = FocusCommand;
    using P = FocusPhase;
    // Shared by the focus and paused rows, since both had 600 s of focus before the skip.
    const std::string skipped600 = "sessionRecorded(round 1, skipped, 600.000s of 1500.000s)";
    // Recipes that bring a new engine into each state. The held one reaches the end at exactly
    // 1500 s with auto-start off, and the paused one lets 60 s go by after the pause to show that
    // they are not counted.
    const std::vector<std::pair<const char*, std::function<void(FocusEngine&)>>> states = {
        {"idle", [](FocusEngine&) {}},
        {"focus", [&](FocusEngine& e) { must(e, C::start); wait(secs(600)); }},
        {"paused", [&](FocusEngine& e) { must(e, C::start); wait(secs(600)); must(e, C::pause); wait(secs(60)); }},
        {"held", [&](FocusEngine& e) { must(e, C::start); wait(secs(1500)); e.advance(); }},
        {"break", [&](FocusEngine& e) { must(e, C::start); must(e, C::skip); wait(secs(60)); }},
    };
    // Six commands in five states make thirty rows. The rows for a refused command repeat the
    // phase and round of the state they start from, because a refusal must change nothing.
    const CommandCase cases[] = {
        {"idle", C::start, true, {"phaseStarted(focus)"}, P::focus, 1},
        {"idle", C::pause, false, {}, P::idle, 0},
        {"idle", C::resume, false, {}, P::idle, 0},
        {"idle", C::skip, false, {}, P::idle, 0},
        {"idle", C::restart, false, {}, P::idle, 0},
        {"idle", C::reset, false, {}, P::idle, 0},

        {"focus", C::start, false, {}, P::focus, 1},
        {"focus", C::pause, true, {"paused(focus)"}, P::focus, 1},
        {"focus", C::resume, false, {}, P::focus, 1},
        {"focus", C::skip, true, {"phaseEnded(focus, skipped)", skipped600, "phaseStarted(shortBreak)"},
            P::shortBreak, 1},
        {"focus", C::restart, true,
            {"phaseEnded(focus, restarted)", "sessionRecorded(round 1, restarted, 600.000s of 1500.000s)",
                "phaseStarted(focus)"},
            P::focus, 1},
        {"focus", C::reset, true,
            {"phaseEnded(focus, stopped)", "sessionRecorded(round 1, stopped, 600.000s of 1500.000s)"}, P::idle,
            0},

        {"paused", C::start, false, {}, P::focus, 1},
        {"paused", C::pause, false, {}, P::focus, 1},
        {"paused", C::resume, true, {"resumed(focus)"}, P::focus, 1},
        // The paused minute is not counted.
        {"paused", C::skip, true, {"phaseEnded(focus, skipped)", skipped600, "phaseStarted(shortBreak)"},
            P::shortBreak, 1},
        {"paused", C::restart, true,
            {"phaseEnded(focus, restarted)", "sessionRecorded(round 1, restarted, 600.000s of 1500.000s)",
                "phaseStarted(focus)"},
            P::focus, 1},
        {"paused", C::reset, true,
            {"phaseEnded(focus, stopped)", "sessionRecorded(round 1, stopped, 600.000s of 1500.000s)"}, P::idle,
            0},

        // A held phase has already ended: moving on reports no second end.
        {"held", C::start, true, {"phaseStarted(shortBreak)"}, P::shortBreak, 1},
        {"held", C::pause, false, {}, P::focus, 1},
        {"held", C::resume, false, {}, P::focus, 1},
        {"held", C::skip, true, {"phaseStarted(shortBreak)"}, P::shortBreak, 1},
        {"held", C::restart, true, {"phaseStarted(focus)"}, P::focus, 1},
        {"held", C::reset, true, {}, P::idle, 0},

        {"break", C::start, false, {}, P::shortBreak, 1},
        {"break", C::pause, true, {"paused(shortBreak)"}, P::shortBreak, 1},
        {"break", C::resume, false, {}, P::shortBreak, 1},
        {"break", C::skip, true, {"phaseEnded(shortBreak, skipped)", "phaseStarted(focus)"}, P::focus, 2},
        {"break", C::restart, true, {"phaseEnded(shortBreak, restarted)", "phaseStarted(shortBreak)"},
            P::shortBreak, 1},
        {"break", C::reset, true, {"phaseEnded(shortBreak, stopped)"}, P::idle, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " / " + std::string(toString(c.command)));
        FocusEngine e = make();
        // Comparing through std::string looks at the characters; comparing the two char pointers
        // would depend on whether equal literals share storage. A name without a match would leave
        // the engine idle.
        for (const auto& [name, setUp] : states)
            if (name == std::string(c.state))
                setUp(e);
        // Taken before the command so that a refusal can be checked against it. None of the
        // set-ups leaves a mark due, so the advance inside handle has nothing to add.
        const TimerSnapshot before = e.snapshot();
        const bool wasPaused = e.isPaused();
        const FocusPhase phaseBefore = e.phase();
        // accepts only asks and must give the same answer as handle does when it carries the
        // command out.
        EXPECT_EQ(e.accepts(c.command), c.accepted);

        auto result = e.handle(c.command);
        ASSERT_EQ(result.hasValue(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(texts(result.value()), c.events);
        } else {
            // The error names the phase and pause state in which the command was refused, so a
            // caller can tell a refusal in a running focus from one in a paused focus.
            EXPECT_EQ(result.error(), (RejectedCommand {c.command, phaseBefore, wasPaused}));
            EXPECT_EQ(e.snapshot(), before);
        }
        EXPECT_EQ(e.phase(), c.phaseAfter);
        EXPECT_EQ(e.round(), c.roundAfter);
        // Skip and restart always leave the new phase counting down.
        if (c.accepted && (c.command == C::skip || c.command == C::restart || c.command == C::start)) {
            EXPECT_TRUE(e.isRunning());
        }
    }
}

TEST_F(FocusEngineTest, RefusedCommandDropsTheMarksItsAdvanceFoundAndTheNextAdvanceReportsThem)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    wait(secs(1441));
    // The last minute was due at 1440 and the clock reads 1441. A refusal returns no events, so
    // keeping the mark as sent would lose it; the engine goes back to its earlier state and the
    // next advance reports it.
    auto refused = e.handle(FocusCommand::start);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_FALSE(e.lastMinuteSent());
    EXPECT_EQ(texts(e.advance()), (std::vector<std::string> {"lastMinute(focus)"}));
}

TEST_F(FocusEngineTest, AcceptedCommandReportsMarksDueBeforeItsOwnEvents)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    wait(secs(1441));
    // The mark of 1440 s is older than the pause at 1441 s, so it comes first in the same list.
    EXPECT_EQ(texts(must(e, FocusCommand::pause)), (std::vector<std::string> {"lastMinute(focus)", "paused(focus)"}));
}

// MARK: Deadlines

struct MarkCase {
    // How long before the end of the focus the effect is announced, which places its mark at 1500
    // s minus this value.
    std::int64_t leadSeconds;
    // Seconds since the start of each deadline, and what its advance reports.
    std::vector<std::pair<std::int64_t, std::vector<std::string>>> steps;
};

TEST_F(FocusEngineTest, MarksOfAFocusComeAtTheirDeadlinesInOrder)
{
    // What the end of a focus reports with auto-start on. The case without a lead takes the same
    // four events one by one behind its own mark.
    const std::vector<std::string> end = {"goalReached", "phaseEnded(focus, completed)",
        "sessionRecorded(round 1, completed, 1500.000s of 1500.000s)", "phaseStarted(shortBreak)"};
    // The last minute is due at 1440 and the chime at 1495, while the lead moves: 12 s gives 1488,
    // 60 s gives 1440 together with the last minute, and 0 gives 1500. Marks that share a deadline
    // come out of one advance in a fixed order.
    const MarkCase cases[] = {
        // The chime and the lead fall due together and come in that order.
        {5, {{1440, {"lastMinute(focus)"}}, {1495, {"focusEnding", "focusChime"}}, {1500, end}}},
        {12, {{1440, {"lastMinute(focus)"}}, {1488, {"focusEnding"}}, {1495, {"focusChime"}}, {1500, end}}},
        {60, {{1440, {"lastMinute(focus)", "focusEnding"}}, {1495, {"focusChime"}}, {1500, end}}},
        // Without a lead the effect is due with the end itself.
        {0,
            {{1440, {"lastMinute(focus)"}}, {1495, {"focusChime"}},
                {1500, {"focusEnding", end[0], end[1], end[2], end[3]}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadSeconds);
        clock = std::make_shared<ManualClock>();
        FocusPlan p = plan(true);
        p.lead = secs(c.leadSeconds);
        FocusEngine e = make(p);
        must(e, FocusCommand::start);
        for (const auto& [at, events] : c.steps) {
            // The clock is new in each case, so `at` serves both as seconds since the start and as
            // the engine instant.
            ASSERT_EQ(e.nextDeadline(), secs(at));
            // Nothing is due a moment before.
            wait(secs(at) - clock->now() - Duration::milliseconds(1));
            EXPECT_TRUE(e.advance().empty()) << at;
            // The last millisecond brings the clock exactly to the deadline: a mark is due at its
            // instant, not just after it.
            wait(Duration::milliseconds(1));
            EXPECT_EQ(texts(e.advance()), events) << at;
        }
        // The break began at 1500 with the end of the focus. It runs 300 s to 1800, and its last
        // minute starts at 1740.
        EXPECT_EQ(e.phaseEnd(), secs(1500 + 300));
        EXPECT_EQ(e.nextDeadline(), secs(1500 + 240));
    }
}

TEST_F(FocusEngineTest, ALeadLongerThanTheLastMinuteIsStillReportedOnTime)
{
    FocusPlan p = plan(true);
    p.lead = secs(90);
    FocusEngine e = make(p);
    must(e, FocusCommand::start);
    // 1500 less 90 is 1410, half a minute before the last minute. The deadlines must be ordered by
    // time and not by a fixed sequence of marks.
    EXPECT_EQ(e.nextDeadline(), secs(1410));
    EXPECT_EQ(texts(toNextDeadline(e)), (std::vector<std::string> {"focusEnding"}));
    EXPECT_EQ(e.nextDeadline(), secs(1440));
}

TEST_F(FocusEngineTest, ABreakReportsItsLastMinuteThenEnds)
{
    FocusEngine e = make(plan(true));
    must(e, FocusCommand::start);
    must(e, FocusCommand::skip);
    // The break starts at 0 s because the focus was skipped at once, so its last minute is at 240.
    // A break has no lead and no chime, and the next deadline is its end at 300.
    EXPECT_EQ(e.nextDeadline(), secs(240));
    EXPECT_EQ(texts(toNextDeadline(e)), (std::vector<std::string> {"lastMinute(shortBreak)"}));
    EXPECT_EQ(e.nextDeadline(), secs(300));
    EXPECT_EQ(texts(toNextDeadline(e)),
        (std::vector<std::string> {"phaseEnded(shortBreak, completed)", "phaseStarted(focus)"}));
    EXPECT_EQ(e.round(), 2);
}

// `lateBy` is the time between the end of the focus and the first call that notices it.
struct LateCase {
    std::int64_t lateBy;
    bool autoStart;
    bool repeats;
    std::vector<std::string> events;
    FocusPhase phaseAfter;
};

TEST_F(FocusEngineTest, ALateFocusEndsAsCompletedUpTo300SecondsAndAsMissedBeyond)
{
    const std::string completed = "sessionRecorded(round 1, completed, 1500.000s of 1500.000s)";
    const std::string missed = "sessionRecorded(round 1, missed, 1500.000s of 1500.000s)";
    // 300 s late is still completed and 301 is missed. A completed late focus skips the last
    // minute and the chime, which have lost their sense by then, but still reports the effect. A
    // missed one reports just its end and record and stops the chain even with auto-start; a
    // repeating plan begins a new focus instead.
    const LateCase cases[] = {
        {200, true, false,
            {"focusEnding", "goalReached", "phaseEnded(focus, completed)", completed, "phaseStarted(shortBreak)"},
            FocusPhase::shortBreak},
        {300, true, false,
            {"focusEnding", "goalReached", "phaseEnded(focus, completed)", completed, "phaseStarted(shortBreak)"},
            FocusPhase::shortBreak},
        {200, false, false, {"focusEnding", "goalReached", "phaseEnded(focus, completed)", completed},
            FocusPhase::focus},
        {301, true, false, {"phaseEnded(focus, missed)", missed}, FocusPhase::idle},
        {301, false, false, {"phaseEnded(focus, missed)", missed}, FocusPhase::idle},
        {301, false, true, {"phaseEnded(focus, missed)", missed, "phaseStarted(focus)"}, FocusPhase::focus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lateBy << " late, auto " << c.autoStart << ", repeats " << c.repeats);
        clock = std::make_shared<ManualClock>();
        FocusPlan p = plan(c.autoStart);
        p.repeatsForever = c.repeats;
        FocusEngine e = make(p);
        must(e, FocusCommand::start);
        // One jump past the end means that all the marks and the end are found by the same
        // advance.
        wait(secs(1500 + c.lateBy));
        const FocusEvents events = e.advance();
        EXPECT_EQ(texts(events), c.events);
        EXPECT_EQ(e.phase(), c.phaseAfter);
        // The record ends at the deadline; the next phase starts at the advance.
        for (const auto& ev : events) {
            if (ev.record) {
                EXPECT_EQ(ev.record->endedAt, ManualClock::defaultDate() + secs(1500));
            }
        }
        if (e.isRunning()) {
            // A focus noticed 200 s late starts its break at 1700, so the break ends at 2000 and
            // not at 1800. The user gets the full length.
            EXPECT_EQ(e.phaseEnd(), clock->now() + e.phaseLength());
        }
    }
}

TEST_F(FocusEngineTest, ALateBreakEndsAsMissedAndGoesIdle)
{
    FocusEngine e = make(plan(true));
    must(e, FocusCommand::start);
    must(e, FocusCommand::skip);
    // The break lasts 300 s, and 301 s beyond it is just over the limit. Breaks are not recorded,
    // so the end is the single event.
    wait(secs(300 + 301));
    EXPECT_EQ(texts(e.advance()), (std::vector<std::string> {"phaseEnded(shortBreak, missed)"}));
    EXPECT_EQ(e.phase(), FocusPhase::idle);
}

// MARK: Rounds

TEST_F(FocusEngineTest, AutoStartedRoundsRunToTheLongBreakThenGoIdle)
{
    FocusEngine e = make(plan(true));
    must(e, FocusCommand::start);
    // The first start was reported to the command above and not to an advance, so it is entered by
    // hand.
    std::vector<std::string> starts {"focus 1"};
    // The cap keeps a faulty engine from looping for ever. It leaves room enough: a focus has at
    // most four deadlines and a break two, which makes 24 for the eight phases.
    for (int i = 0; i < 40 && e.isRunning(); ++i)
        for (const auto& ev : toNextDeadline(e))
            if (ev.kind == FocusEvent::Kind::phaseStarted)
                starts.push_back(std::string(toString(ev.phase)) + " " + std::to_string(e.round()));
    EXPECT_EQ(starts,
        (std::vector<std::string> {"focus 1", "shortBreak 1", "focus 2", "shortBreak 2", "focus 3", "shortBreak 3",
            "focus 4", "longBreak 4"}));
    // Auto-start carries the chain through one cycle; without repeating it stops after the long
    // break and does not begin round 1 again.
    EXPECT_EQ(e.phase(), FocusPhase::idle);
    EXPECT_EQ(e.round(), 0);
}

TEST_F(FocusEngineTest, StartingByHandCyclesRoundsThroughTheLongBreakBackToRoundOne)
{
    FocusEngine e = make();
    std::vector<std::string> seen;
    must(e, FocusCommand::start);
    // A cycle has eight phases, four focuses and four breaks, so the ninth pass shows the return
    // to round 1.
    for (int i = 0; i < 9; ++i) {
        seen.push_back(std::string(toString(e.phase())) + " " + std::to_string(e.round()) + " next break "
            + std::to_string(e.nextBreakLength().wholeSeconds()));
        // Each phase has just begun, so waiting for its length lands exactly on its end, where it
        // is completed and not late.
        wait(e.phaseLength());
        e.advance();
        ASSERT_TRUE(e.isDone());
        EXPECT_EQ(e.progress(), 1.0);
        EXPECT_EQ(e.remaining(), Duration::zero());
        must(e, FocusCommand::start);
    }
    EXPECT_EQ(seen,
        (std::vector<std::string> {"focus 1 next break 300", "shortBreak 1 next break 300", "focus 2 next break 300",
            "shortBreak 2 next break 300", "focus 3 next break 300", "shortBreak 3 next break 300",
            "focus 4 next break 900", "longBreak 4 next break 900", "focus 1 next break 300"}));
}

TEST_F(FocusEngineTest, RestartKeepsTheRoundAndSkippingTheLongBreakStartsRoundOne)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    // Four skips pass the focus and break of rounds 1 and 2 and stop in the focus of round 3.
    for (int i = 0; i < 4; ++i)
        must(e, FocusCommand::skip);
    ASSERT_EQ(e.round(), 3);
    ASSERT_EQ(e.phase(), FocusPhase::focus);
    wait(secs(100));
    must(e, FocusCommand::restart);
    // A restart ends the focus of round 3 and begins another with the same number; the 100 s
    // already run do not carry over.
    EXPECT_EQ(e.round(), 3);
    EXPECT_EQ(e.elapsed(), Duration::zero());
    // From the focus of round 3 three skips lead through its short break and the focus of round 4
    // to the long break.
    must(e, FocusCommand::skip);
    must(e, FocusCommand::skip);
    must(e, FocusCommand::skip);
    ASSERT_EQ(e.phase(), FocusPhase::longBreak);
    EXPECT_EQ(e.phaseLength(), secs(900));
    EXPECT_EQ(texts(must(e, FocusCommand::skip)),
        (std::vector<std::string> {"phaseEnded(longBreak, skipped)", "phaseStarted(focus)"}));
    EXPECT_EQ(e.round(), 1);
}

TEST_F(FocusEngineTest, HoldingTheBreakAfterAFocusWinsOverAutoStart)
{
    FocusPlan p = plan(true);
    p.holdsBreakAfterFocus = true;
    FocusEngine e = make(p);
    must(e, FocusCommand::start);
    wait(secs(1500));
    // The record is the last event, so no break was started although the plan has auto-start on.
    EXPECT_EQ(texts(e.advance()).back(), "sessionRecorded(round 1, completed, 1500.000s of 1500.000s)");
    EXPECT_TRUE(e.isDone());
    EXPECT_FALSE(e.nextDeadline());
    EXPECT_EQ(texts(must(e, FocusCommand::start)),
        (std::vector<std::string> {"phaseStarted(shortBreak)"}));
}

TEST_F(FocusEngineTest, APlanThatRepeatsForeverRunsOneSecondPhasesForAZeroTestLength)
{
    FocusPlan p = plan(false);
    p.repeatsForever = true;
    // Phases of no length that repeat without end would follow one another inside a single
    // advance, which could then never return. A repeating plan therefore gives them at least one
    // second, for focus and break alike.
    p.testLength = Duration::zero();
    FocusEngine e = make(p);
    must(e, FocusCommand::start);
    EXPECT_EQ(e.phaseLength(), secs(1));
    EXPECT_EQ(e.nextBreakLength(), secs(1));
    for (int i = 0; i < 6; ++i) {
        const FocusPhase expected = i % 2 == 0 ? FocusPhase::focus : FocusPhase::shortBreak;
        EXPECT_EQ(e.phase(), expected) << i;
        // Focus and break alternate here, yet the round does not count up: a repeating plan stays
        // in round 1.
        EXPECT_EQ(e.round(), 1);
        EXPECT_EQ(e.phaseLength(), secs(1));
        wait(secs(1));
        const FocusEvents events = e.advance();
        // The position of the start among the other events is not checked, just that the phase of
        // the other kind has begun.
        const FocusEvent next = FocusEvent::phaseStarted(i % 2 == 0 ? FocusPhase::shortBreak : FocusPhase::focus);
        EXPECT_NE(std::find(events.begin(), events.end(), next), events.end()) << i;
    }
}

TEST_F(FocusEngineTest, AZeroTestLengthWithoutRepeatingEndsInTheAdvanceThatStartsIt)
{
    FocusPlan held = plan(false);
    held.testLength = Duration::zero();
    FocusEngine e = make(held);
    // The end is due at the very instant of the start, so the command itself reports both. With
    // auto-start off the engine then holds, which stops the chain after one phase.
    EXPECT_EQ(texts(must(e, FocusCommand::start)),
        (std::vector<std::string> {"phaseStarted(focus)", "focusEnding", "goalReached", "phaseEnded(focus, completed)",
            "sessionRecorded(round 1, completed, 0.000s of 0.000s)"}));
    EXPECT_TRUE(e.isDone());

    // With auto-start the whole cycle of rounds passes at once and stops idle.
    FocusPlan chained = plan(true);
    // Zero length is kept as it is here, because without repeating the chain has an end: four
    // focuses and four breaks pass within the start command.
    chained.testLength = Duration::zero();
    FocusEngine f = make(chained);
    const FocusEvents events = must(f, FocusCommand::start);
    // Counts one record for each of the four focuses; breaks leave none.
    int records = 0;
    for (const auto& ev : events)
        records += ev.kind == FocusEvent::Kind::sessionRecorded;
    EXPECT_EQ(records, 4);
    EXPECT_EQ(events.back(), FocusEvent::phaseEnded(FocusPhase::longBreak, PhaseEnding::completed));
    EXPECT_EQ(f.phase(), FocusPhase::idle);
}

TEST_F(FocusEngineTest, AReplacedPlanAppliesItsLengthsFromTheNextPhaseAndItsLeadAtOnce)
{
    FocusEngine e = make(plan(true));
    must(e, FocusCommand::start);
    wait(secs(600));
    FocusPlan longer(50, 10, 30, 2, true);
    longer.lead = secs(30);
    // The running focus keeps its 1500 s, but the break to come already has the new 600 s, since
    // its length is looked up in the plan when asked for.
    e.setPlan(longer);
    EXPECT_EQ(e.plan(), longer);
    EXPECT_EQ(e.phaseLength(), secs(1500));
    EXPECT_EQ(e.nextBreakLength(), secs(600));
    toNextDeadline(e); // last minute
    // The first deadline brought the clock to 1440. The next one is 1500 less the new lead of 30
    // s, so the lead applies to a focus that was already running.
    EXPECT_EQ(e.nextDeadline(), secs(1470));
    must(e, FocusCommand::skip);
    EXPECT_EQ(e.phaseLength(), secs(600));
    must(e, FocusCommand::skip);
    // The new plan has two rounds, so round 2 is now the last one and the break after it is the
    // long one of 1800 s.
    EXPECT_EQ(e.round(), 2);
    EXPECT_EQ(e.phaseLength(), secs(3000));
    EXPECT_EQ(e.nextBreakLength(), secs(1800));
}

// MARK: Pause and resume

TEST_F(FocusEngineTest, PausingAndResumingMovesTheEnd)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    // Copied before the pause because endDate has no value while paused; the resumed end is
    // compared with it later.
    const WallDate firstEnd = *e.endDate();
    EXPECT_EQ(firstEnd, ManualClock::defaultDate() + secs(1500));
    wait(secs(600));
    must(e, FocusCommand::pause);
    EXPECT_EQ(e.pauseReason(), PauseReason::user);
    EXPECT_FALSE(e.phaseEnd());
    EXPECT_FALSE(e.endDate());
    EXPECT_FALSE(e.nextDeadline());
    wait(secs(300));
    EXPECT_EQ(e.elapsed(), secs(600));
    // 600 of 1500 s, unchanged by the 300 s spent paused.
    EXPECT_DOUBLE_EQ(e.progress(), 0.4);
    must(e, FocusCommand::resume);
    EXPECT_FALSE(e.pauseReason());
    // Resumed at 900 with 900 s left, so the end moves from 1500 to 1800, later by exactly the
    // length of the pause.
    EXPECT_EQ(e.phaseEnd(), secs(1800));
    EXPECT_EQ(*e.endDate(), firstEnd + secs(300));
    EXPECT_EQ(e.remaining(), secs(900));
}

TEST_F(FocusEngineTest, ResumingInTheLastSecondsReportsTheLeadAndChimeAgainButNotTheLastMinute)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    wait(secs(1497));
    e.advance();
    ASSERT_TRUE(e.lastMinuteSent() && e.effectLeadSent() && e.chimeSent());
    must(e, FocusCommand::pause);
    wait(secs(30));
    // With 3 s left the lead and the chime both lie behind, and resuming makes them due again, so
    // they follow the resume at once. The last minute keeps its flag and is not announced twice.
    EXPECT_EQ(texts(must(e, FocusCommand::resume)),
        (std::vector<std::string> {"resumed(focus)", "focusEnding", "focusChime"}));
}

TEST_F(FocusEngineTest, FocusedTimeCountsUntilTheSkipOrUntilThePause)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    wait(secs(600));
    FocusEvents skipped = must(e, FocusCommand::skip);
    ASSERT_TRUE(skipped.at(1).record);
    // Refers into `skipped`, so that list has to stay alive as a named variable while the record
    // is read.
    const SessionRecord& r = *skipped.at(1).record;
    EXPECT_EQ(r.focused, secs(600));
    EXPECT_EQ(r.goal, secs(1500));
    EXPECT_FALSE(r.reachedGoal());
    EXPECT_EQ(r.startedAt, ManualClock::defaultDate());
    EXPECT_EQ(r.endedAt, ManualClock::defaultDate() + secs(600));
    EXPECT_FALSE(r.note);

    // Runs on the same clock, which already reads 600 s, so its dates are counted from there and
    // not from the default date.
    FocusEngine f = make();
    must(f, FocusCommand::start);
    wait(secs(600));
    must(f, FocusCommand::pause);
    wait(secs(300));
    FocusEvents reset = must(f, FocusCommand::reset);
    ASSERT_TRUE(reset.at(1).record);
    EXPECT_EQ(reset.at(1).record->focused, secs(600));
    // After a pause by the user the session ends at the moment of the reset, 300 s after the
    // pause, while the focused time stays at 600 s. Wall time and focused time differ here.
    EXPECT_EQ(reset.at(1).record->endedAt, clock->date());
}

TEST_F(FocusEngineTest, WallClockChangesMoveDatesButNotDeadlines)
{
    FocusEngine e = make();
    must(e, FocusCommand::start);
    wait(secs(100));
    // Moves the wall clock alone, as when the user sets the time; the engine clock that deadlines
    // are counted on stays at 100 s.
    clock->shiftDate(3600);
    EXPECT_EQ(e.phaseEnd(), secs(1500));
    EXPECT_EQ(e.remaining(), secs(1400));
    EXPECT_EQ(*e.endDate(), ManualClock::defaultDate() + secs(1500 + 3600));
    // Turning an engine instant into a date uses the present distance between the two clocks, so
    // even instant zero, which lies before the change, is shown an hour later.
    EXPECT_EQ(e.date(secs(0)), ManualClock::defaultDate() + secs(3600));
}

TEST(FocusEventText, NamesTheCaseAndItsPayloadButNeverTheNote)
{
    SessionRecord r;
    r.round = 2;
    r.goal = Duration::seconds(1500);
    // 600500 ms checks that the text keeps milliseconds and prints 600.500s.
    r.focused = Duration::milliseconds(600500);
    r.ending = PhaseEnding::skipped;
    // The expected text further down has no trace of the note: the text form leaves out what the
    // user wrote.
    r.note = "secret plans";
    const std::pair<FocusEvent, std::string> cases[] = {
        {FocusEvent::phaseStarted(FocusPhase::longBreak), "phaseStarted(longBreak)"},
        {FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::away), "phaseEnded(focus, away)"},
        {FocusEvent::lastMinute(FocusPhase::shortBreak), "lastMinute(shortBreak)"},
        {FocusEvent::paused(FocusPhase::focus), "paused(focus)"},
        {FocusEvent::resumed(FocusPhase::focus), "resumed(focus)"},
        {FocusEvent::sessionRecorded(r), "sessionRecorded(round 2, skipped, 600.500s of 1500.000s)"},
        {FocusEvent::focusEnding(), "focusEnding"},
        {FocusEvent::focusChime(), "focusChime"},
        {FocusEvent::goalReached(), "goalReached"},
    };
    for (const auto& [event, text] : cases)
        EXPECT_EQ(event.toString(), text);
    // Equality looks at the payload too.
    SessionRecord other = r;
    // The two records differ in nothing but the note, so their events have the same text and still
    // must not compare equal.
    other.note.reset();
    EXPECT_NE(FocusEvent::sessionRecorded(r), FocusEvent::sessionRecorded(other));
    EXPECT_NE(FocusEvent::paused(FocusPhase::focus), FocusEvent::paused(FocusPhase::shortBreak));
}

} // namespace
} // namespace quillet
