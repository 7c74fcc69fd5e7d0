/*
 * Drives a FocusEngine through absences and sleeps with a hand-moved clock and checks when they
 * pause a focus, end it, or leave it alone. The usual path is to start a focus, move the clock,
 * call wentAway with the instant input stopped, move the clock again, then call cameBack and
 * compare the reported events as text. Sleep takes a single call, slept, made after the clock has
 * already moved on by the time slept. The engine reads time from the fixture's clock, so nothing
 * happens until a test moves it and calls the engine.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "tests/core/engine_support.h"

namespace quillet {
namespace {

// Tests that loop over cases put a new clock into `clock` before making the next engine, so engine
// time starts from zero again in each pass.
class AbsenceTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    FocusEngine make(FocusPlan p = FocusPlan(25, 5, 15, 4, false)) { return FocusEngine(clock, std::move(p)); }
    void wait(Duration d) { clock->advance(d); }
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    void must(FocusEngine& e, FocusCommand c) { ASSERT_TRUE(e.handle(c).hasValue()) << toString(c); }
    // A focus of 25 minutes started now and run for the given time.
    FocusEngine focusRunFor(Duration d, FocusPlan p = FocusPlan(25, 5, 15, 4, false))
    {
        FocusEngine e = make(std::move(p));
        must(e, FocusCommand::start);
        wait(d);
        // The events found here are dropped, so marks that fall due within the given time already
        // count as sent when the caller gets the engine.
        e.advance();
        return e;
    }
};

TEST_F(AbsenceTest, GoingAwayPausesTheFocusBackdatedToWhenInputStopped)
{
    // The clock starts at zero, so 600 s of running less 120 s without input is both 480 s elapsed
    // and instant 480 on the engine clock. A paused phase has no fixed end and therefore no next
    // deadline.
    FocusEngine e = focusRunFor(secs(600));
    EXPECT_EQ(texts(e.wentAway(clock->now() - secs(120))), Texts {"paused(focus)"});
    EXPECT_TRUE(e.isPausedForAway());
    EXPECT_EQ(e.pauseReason(), PauseReason::away);
    EXPECT_EQ(e.elapsed(), secs(480));
    EXPECT_EQ(e.awaySince(), secs(480));
    EXPECT_FALSE(e.nextDeadline());
}

TEST_F(AbsenceTest, AnInstantAheadOfNowPausesNowAndOneBeforeTheStartCountsNothing)
{
    FocusEngine later = focusRunFor(secs(600));
    // An instant 60 s ahead is cut to now, otherwise the focus would be credited with 660 s after
    // running for 600.
    later.wentAway(clock->now() + secs(60));
    EXPECT_EQ(later.elapsed(), secs(600));
    EXPECT_EQ(later.awaySince(), clock->now());

    // Starting the clock at 1000 leaves room for an instant before the focus began: secs(0) lies
    // 1000 s ahead of its start.
    clock = std::make_shared<ManualClock>(secs(1000));
    FocusEngine early = focusRunFor(secs(30));
    early.wentAway(secs(0));
    EXPECT_EQ(early.elapsed(), Duration::zero());
    // The absence is counted from the focus's start, so a round never ends before it began.
    EXPECT_EQ(early.awaySince(), secs(1000));
    // The absence runs from 1000 to 1330, so its 330 s cover the 300 s break and the focus ends as
    // away. The events are the end, the record and the new start, which puts the record at index
    // 1.
    wait(secs(300));
    const FocusEvents events = early.cameBack(true);
    ASSERT_EQ(events.size(), 3u);
    ASSERT_TRUE(events[1].record);
    EXPECT_EQ(events[1].record->focused, Duration::zero());
    EXPECT_EQ(events[1].record->endedAt, events[1].record->startedAt);
}

TEST_F(AbsenceTest, GoingAwayLeavesEverythingButARunningFocusAlone)
{
    struct Case {
        const char* name;
        std::function<void(FocusEngine&)> setUp;
    };
    const Case cases[] = {
        {"idle", [](FocusEngine&) {}},
        {"break", [&](FocusEngine& e) { must(e, FocusCommand::start); must(e, FocusCommand::skip); wait(secs(30)); }},
        {"paused", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(secs(30)); must(e, FocusCommand::pause); }},
        {"held", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(secs(1500)); e.advance(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusEngine e = make();
        c.setUp(e);
        // The clock stands still between the snapshots, so they must match in full, the saved date
        // included.
        const TimerSnapshot before = e.snapshot();
        EXPECT_TRUE(e.wentAway(clock->now() - secs(10)).empty());
        EXPECT_EQ(e.snapshot(), before);
        EXPECT_TRUE(e.cameBack(true).empty());
        EXPECT_EQ(e.snapshot(), before);
    }
}

TEST_F(AbsenceTest, GoingAwayFirstReportsADeadlineThatHasPassed)
{
    // The focus ended at 1500 and the instant given is 1505. The engine first ends the focus and
    // starts the break by auto-start, and a break is not paused for absence.
    FocusEngine e = make(FocusPlan(25, 5, 15, 4, true));
    must(e, FocusCommand::start);
    wait(secs(1510));
    const Texts events = texts(e.wentAway(clock->now() - secs(5)));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "phaseStarted(shortBreak)");
    EXPECT_FALSE(e.isPaused());
}

// One absence that begins shortly before the end of a 1500 s focus. A mark is re-armed when the
// backdated pause leaves more time than the mark needs: with 30 s left and a lead of 5 s, the last
// minute has passed while the lead and chime are still ahead.
struct RearmCase {
    std::int64_t awayBeforeEnd;
    std::int64_t leadSeconds;
    bool lastMinute, lead, chime; // re-armed
    Texts reportedAfterReturn;
};

TEST_F(AbsenceTest, MarksStillAheadOfTheBackdatedPauseAreReportedAgain)
{
    const RearmCase cases[] = {
        {180, 5, true, true, true, {"lastMinute(focus)", "focusEnding", "focusChime"}},
        {30, 5, false, true, true, {"focusEnding", "focusChime"}},
        {30, 40, false, false, true, {"focusChime"}},
        // Exactly the lead left: that mark has passed.
        {30, 30, false, false, true, {"focusChime"}},
        {4, 5, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.awayBeforeEnd << " s before the end, lead " << c.leadSeconds);
        clock = std::make_shared<ManualClock>();
        FocusPlan p(25, 5, 15, 4, false);
        p.lead = secs(c.leadSeconds);
        // At 1499 s the marks at 60 s, at the lead and at 5 s before the end have all been
        // reported, so any flag found cleared later was cleared by wentAway.
        FocusEngine e = focusRunFor(secs(1499), p);
        ASSERT_TRUE(e.lastMinuteSent() && e.effectLeadSent() && e.chimeSent());
        e.wentAway(secs(1500 - c.awayBeforeEnd));
        EXPECT_EQ(!e.lastMinuteSent(), c.lastMinute);
        EXPECT_EQ(!e.effectLeadSent(), c.lead);
        EXPECT_EQ(!e.chimeSent(), c.chime);

        wait(secs(60));
        // Passing false means that the absence is not taken as a break whatever its length, so the
        // focus resumes with the time it had left.
        EXPECT_EQ(texts(e.cameBack(false)), Texts {"resumed(focus)"});
        Texts reported;
        // Auto-start is off, so the focus is held at its end and stops running, which ends the
        // loop. The events of that end are filtered out to leave just the marks.
        while (e.phase() == FocusPhase::focus && e.isRunning()) {
            wait(*e.nextDeadline() - clock->now());
            for (const auto& t : texts(e.advance()))
                if (t != "goalReached" && t.rfind("phaseEnded", 0) != 0 && t.rfind("sessionRecorded", 0) != 0)
                    reported.push_back(t);
        }
        EXPECT_EQ(reported, c.reportedAfterReturn);
    }
}

// `awayFor` counts from the backdated instant at which input stopped, not from the call to
// wentAway.
struct ReturnCase {
    int round;
    std::int64_t awayFor;
    bool countsAsBreak;
    bool endsAsAway;
};

TEST_F(AbsenceTest, ComingBackEndsTheFocusOnlyWhenTheAbsenceWasAsLongAsTheBreak)
{
    // The limit is the break that would follow: 300 s after round 1 and 900 s after round 4, with
    // the exact length already enough. With countsAsBreak false even ten hours only resume the
    // focus.
    const ReturnCase cases[] = {
        {1, 300, true, true},
        {1, 299, true, false},
        {1, 36000, false, false},
        {4, 899, true, false},
        {4, 900, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.round << ", away " << c.awayFor << " s, counts "
                                        << c.countsAsBreak);
        clock = std::make_shared<ManualClock>();
        FocusEngine e = make();
        must(e, FocusCommand::start);
        // Two skips, one over the focus and one over its break, lead to the next round, and the
        // clock does not move meanwhile.
        while (e.round() < c.round)
            must(e, FocusCommand::skip);
        ASSERT_EQ(e.phase(), FocusPhase::focus);
        wait(secs(700));
        e.wentAway(clock->now() - secs(100));
        // This is the wall-clock date of the instant passed to wentAway. The record must end here,
        // not at the return.
        const WallDate awayDate = clock->date() - secs(100);
        // 100 s of the absence had passed when wentAway was called, so waiting for the rest makes
        // it `awayFor` long in all.
        wait(secs(c.awayFor - 100));

        const FocusEvents events = e.cameBack(c.countsAsBreak);
        if (c.endsAsAway) {
            EXPECT_EQ(texts(events),
                (Texts {"phaseEnded(focus, away)",
                    "sessionRecorded(round " + std::to_string(c.round) + ", away, 600.000s of 1500.000s)",
                    "phaseStarted(focus)"}));
            ASSERT_TRUE(events[1].record);
            EXPECT_EQ(events[1].record->endedAt, awayDate);
            // The absence stands in for the break, so the next focus moves on a round, and from
            // round 4 back to 1 as after a long break.
            EXPECT_EQ(e.round(), c.round == 4 ? 1 : c.round + 1);
            EXPECT_EQ(e.elapsed(), Duration::zero());
        } else {
            EXPECT_EQ(texts(events), Texts {"resumed(focus)"});
            EXPECT_EQ(e.round(), c.round);
            EXPECT_EQ(e.remaining(), secs(900));
        }
        EXPECT_TRUE(e.isRunning());
        EXPECT_FALSE(e.pauseReason());
        EXPECT_FALSE(e.awaySince());
    }
}

TEST_F(AbsenceTest, AUserPauseIsNotEndedByComingBackAndAUserResumeEndsAnAwayPause)
{
    FocusEngine user = focusRunFor(secs(600));
    must(user, FocusCommand::pause);
    wait(secs(3600));
    EXPECT_TRUE(user.cameBack(true).empty());
    EXPECT_EQ(user.pauseReason(), PauseReason::user);

    FocusEngine away = focusRunFor(secs(600));
    away.wentAway(clock->now());
    // Resuming by hand clears the reason and the start of the absence, so the later return finds
    // nothing to end.
    must(away, FocusCommand::resume);
    EXPECT_FALSE(away.pauseReason());
    EXPECT_FALSE(away.awaySince());
    EXPECT_TRUE(away.cameBack(true).empty());
}

TEST_F(AbsenceTest, ARepeatingPlanCountsTheAbsenceAsItsBreakAndStaysInRoundOne)
{
    FocusPlan p(20, 5, 15, 4, false);
    p.repeatsForever = true;
    FocusEngine e = focusRunFor(secs(600), p);
    e.wentAway(clock->now());
    wait(secs(300));
    EXPECT_EQ(texts(e.cameBack(true)).back(), "phaseStarted(focus)");
    EXPECT_EQ(e.round(), 1);
}

// MARK: Sleep

struct SleepCase {
    const char* name;
    bool repeats;
    std::function<void(FocusEngine&)> setUp;
    std::int64_t sleptFor;
    Texts events;
};

TEST_F(AbsenceTest, SleepCountsAsTheBreakOnlyForARunningRepeatingPlan)
{
    const auto running = [&](FocusEngine& e) { must(e, FocusCommand::start); wait(secs(600)); };
    const auto paused = [&](FocusEngine& e) { running(e); must(e, FocusCommand::pause); };
    // Skipping at once starts the break at the same instant as the focus, so 100 of its 300 s are
    // gone before the sleep.
    const auto inBreak = [&](FocusEngine& e) {
        must(e, FocusCommand::start);
        must(e, FocusCommand::skip);
        wait(secs(100));
    };
    const Texts endedFocus = {"phaseEnded(focus, away)", "sessionRecorded(round 1, away, 600.000s of 1200.000s)",
        "phaseStarted(focus)"};
    // The break is 300 s, so 299 leaves the focus running and 300 ends it. A break that is slept
    // through ends as away too but gives no record.
    const SleepCase cases[] = {
        {"not repeating", false, running, 3600, {}},
        {"idle", true, [](FocusEngine&) {}, 3600, {}},
        {"paused", true, paused, 3600, {}},
        {"shorter than the break", true, running, 299, {}},
        {"as long as the break", true, running, 300, endedFocus},
        {"long", true, running, 36000, endedFocus},
        {"in a break", true, inBreak, 300, {"phaseEnded(shortBreak, away)", "phaseStarted(focus)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = std::make_shared<ManualClock>();
        FocusPlan p(20, 5, 15, 4, true);
        p.repeatsForever = c.repeats;
        FocusEngine e = make(p);
        c.setUp(e);
        const TimerSnapshot before = e.snapshot();
        // The clock counted the sleep; the focus began counting before it.
        const WallDate sleptAt = clock->date();
        wait(secs(c.sleptFor));
        const FocusEvents events = e.slept(secs(c.sleptFor));
        EXPECT_EQ(texts(events), c.events);
        if (c.events.empty()) {
            // Whole snapshots would differ here because the saved date moved with the clock, so
            // just the round, status and phase are compared.
            EXPECT_EQ(e.snapshot().round, before.round);
            EXPECT_EQ(e.snapshot().status, before.status);
            EXPECT_EQ(e.snapshot().phase, before.phase);
            continue;
        }
        for (const auto& ev : events) {
            if (ev.record) {
                EXPECT_EQ(ev.record->endedAt, sleptAt);
            }
        }
        EXPECT_EQ(e.round(), 1);
        EXPECT_EQ(e.elapsed(), Duration::zero());
    }
}

TEST_F(AbsenceTest, ASleepOfNothingIsNoBreakEvenWhenTheBreakIsZero)
{
    FocusPlan p(20, 5, 15, 4, false);
    p.repeatsForever = true;
    // With a break of zero length a sleep of 0 s would already be as long as the break. Zero and
    // negative sleeps are therefore turned away, while 500 ms is enough to end the focus.
    p.testLength = Duration::zero();
    FocusEngine e = make(p);
    must(e, FocusCommand::start);
    EXPECT_TRUE(e.slept(Duration::zero()).empty());
    EXPECT_TRUE(e.slept(-secs(5)).empty());
    EXPECT_EQ(texts(e.slept(Duration::milliseconds(500))).front(), "phaseEnded(focus, away)");
}

} // namespace
} // namespace quillet
