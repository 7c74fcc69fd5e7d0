/*
 * Checks what a FocusEngine writes into a TimerSnapshot and what a new engine makes of one at a
 * later launch. Expected snapshots are built field by field on top of a default one, so a field
 * that should be absent keeps its default and shows up in the comparison. A relaunch swaps the
 * fixture's clock for one with another engine time and a chosen wall-clock date, then builds an
 * engine from the snapshot. Since engine time starts anew, the wall-clock dates in the snapshot
 * are what carries a running phase or an absence across.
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

using Status = TimerSnapshot::Status;
// 2026-01-01 10:00:00 UTC.
const WallDate kTen = ManualClock::defaultDate().plusSeconds(10 * 3600);

// Fields that `fill` does not touch keep their defaults, so each case names just the ones its
// state is expected to write.
TimerSnapshot snapshotOf(const std::function<void(TimerSnapshot&)>& fill)
{
    TimerSnapshot s;
    fill(s);
    return s;
}

// A first-round focus of the default plan, begun at `startedAt`; `rest` adds
// what its state keeps besides.
TimerSnapshot firstFocusOf(WallDate savedAt, Status status, WallDate startedAt,
    const std::function<void(TimerSnapshot&)>& rest)
{
    return snapshotOf([&](TimerSnapshot& f) {
        f.savedAt = savedAt;
        f.phase = FocusPhase::focus;
        f.round = 1;
        f.status = status;
        f.length = 1500.0;
        f.focusStartedAt = startedAt;
        f.focusGoal = 1500.0;
        // Runs last so that a caller can override the values above, as the restore test does with
        // round 9.
        rest(f);
    });
}

FocusPlan plan(bool autoStart = false) { return FocusPlan(25, 5, 15, 4, autoStart); }

// The engine clock starts at 50 s and the wall clock at kTen, so an engine instant written where a
// date belongs would not match.
class SnapshotTest : public ::testing::Test {
public:
    // The members are public because the lambdas in StateCase reach them through a SnapshotTest
    // reference; as protected members they could not be used that way from a derived test class.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(secs(50), kTen);

    FocusEngine make(FocusPlan p = plan()) { return FocusEngine(clock, std::move(p)); }
    void wait(std::int64_t s) { clock->advance(secs(s)); }
    void must(FocusEngine& e, FocusCommand c) { ASSERT_TRUE(e.handle(c).hasValue()) << toString(c); }
    // A later launch: the engine clock starts again elsewhere, the wall clock reads `date`.
    FocusEngine relaunch(const TimerSnapshot& s, WallDate date, FocusPlan p = plan())
    {
        // Replaces the fixture's clock, so a later `clock->now()` in the test reads the new engine
        // time, which starts at 7 s.
        clock = std::make_shared<ManualClock>(secs(7), date);
        return FocusEngine(clock, std::move(p), s);
    }
};

// `setUp` takes the fixture as an argument since these lambdas capture nothing. It brings a fresh
// engine into the state to be saved.
struct StateCase {
    const char* name;
    std::function<void(SnapshotTest&, FocusEngine&)> setUp;
    TimerSnapshot expected;
};

// Every state is written down with exactly its keys; all of them validate.
TEST_F(SnapshotTest, EveryStateWritesItsOwnKeys)
{
    // Turns seconds since the case began into a wall-clock date; all cases start at kTen.
    const auto at = [](std::int64_t s) { return kTen.plusSeconds(double(s)); };
    const StateCase cases[] = {
        { "idle", [](SnapshotTest&, FocusEngine&) {}, snapshotOf([&](TimerSnapshot& f) { f.savedAt = kTen; }) },
        { "running focus",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                t.wait(1450);
                e.advance();
            },
            firstFocusOf(at(1450), Status::running, at(0), [&](TimerSnapshot& f) {
                // The end is saved as a date. At 1450 s the last minute, due at 1440, has been
                // reported, while the lead is still to come.
                f.endsAt = at(1500);
                f.lastMinuteSent = true;
                f.effectLeadSent = false;
            }) },
        { "paused by the user",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                t.wait(600);
                t.must(e, FocusCommand::pause);
                t.wait(60);
            },
            firstFocusOf(at(660), Status::paused, at(0), [&](TimerSnapshot& f) {
                // The minute spent paused moves the saved date to 660 but not the elapsed time. No
                // end date is expected, since it depends on when the phase resumes.
                f.pausedElapsed = 600.0;
                f.effectLeadSent = false;
                f.pauseReason = PauseReason::user;
            }) },
        { "paused for absence",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                t.wait(600);
                e.wentAway(t.clock->now() - secs(100));
                t.wait(60);
            },
            firstFocusOf(at(660), Status::paused, at(0), [&](TimerSnapshot& f) {
                // Input stopped 100 s before the call at 600, so 500 s count as elapsed and the
                // absence is dated to the same point.
                f.pausedElapsed = 500.0;
                f.effectLeadSent = false;
                f.pauseReason = PauseReason::away;
                f.awaySince = at(500);
            }) },
        { "held focus",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                t.wait(1510);
                e.advance();
            },
            snapshotOf([&](TimerSnapshot& f) {
                // The focus has ended and its session has been reported, so a held focus keeps
                // neither start nor goal, and no end date.
                f.savedAt = at(1510);
                f.phase = FocusPhase::focus;
                f.round = 1;
                f.status = Status::done;
                f.length = 1500.0;
                f.lastMinuteSent = false;
            }) },
        { "running break",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                t.must(e, FocusCommand::skip);
                t.wait(250);
                e.advance();
            },
            snapshotOf([&](TimerSnapshot& f) {
                // The skip came at 0 s, so the break ends at 300 and its last minute began at 240,
                // before the save at 250. Start and goal belong to a focus and are not written for
                // a break.
                f.savedAt = at(250);
                f.phase = FocusPhase::shortBreak;
                f.round = 1;
                f.status = Status::running;
                f.length = 300.0;
                f.endsAt = at(300);
                f.lastMinuteSent = true;
            }) },
        { "paused long break",
            [](SnapshotTest& t, FocusEngine& e) {
                t.must(e, FocusCommand::start);
                // Seven skips pass four focuses and three short breaks, which leads to the long
                // break of round 4 without any time going by.
                for (int i = 0; i < 7; ++i)
                    t.must(e, FocusCommand::skip);
                t.wait(100);
                t.must(e, FocusCommand::pause);
            },
            snapshotOf([&](TimerSnapshot& f) {
                f.savedAt = at(100);
                f.phase = FocusPhase::longBreak;
                f.round = 4;
                f.status = Status::paused;
                f.length = 900.0;
                f.pausedElapsed = 100.0;
                f.pauseReason = PauseReason::user;
            }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = std::make_shared<ManualClock>(secs(50), kTen);
        FocusEngine e = make();
        c.setUp(*this, e);
        const TimerSnapshot s = e.snapshot();
        EXPECT_EQ(s, c.expected);
        // validate returns a fault if there is one, so a false result means the snapshot is
        // accepted.
        EXPECT_FALSE(s.validate());
    }
}

// A later launch with its own engine clock gives back the same state.
TEST_F(SnapshotTest, EveryStateSurvivesARelaunch)
{
    // The running focus is taken past 1440 s so that its last-minute flag is set and has to
    // survive the relaunch; in the away case the backdated pause has to survive as well.
    const std::vector<std::pair<const char*, std::function<void(FocusEngine&)>>> states = {
        {"idle", [](FocusEngine&) {}},
        {"running focus", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(1450); e.advance(); }},
        {"paused", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(600); must(e, FocusCommand::pause); }},
        {"away", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(600); e.wentAway(clock->now() - secs(9)); }},
        {"held", [&](FocusEngine& e) { must(e, FocusCommand::start); wait(1500); e.advance(); }},
        {"break", [&](FocusEngine& e) { must(e, FocusCommand::start); must(e, FocusCommand::skip); wait(20); }},
    };
    for (const auto& [name, setUp] : states) {
        SCOPED_TRACE(name);
        clock = std::make_shared<ManualClock>(secs(50), kTen);
        FocusEngine e = make();
        setUp(e);
        const TimerSnapshot saved = e.snapshot();
        // The date argument is read from the old clock before relaunch replaces it, so both
        // engines stand at the same wall-clock moment and even savedAt agrees.
        FocusEngine back = relaunch(saved, clock->date());
        EXPECT_EQ(back.snapshot(), saved);
        EXPECT_EQ(back.phase(), e.phase());
        EXPECT_EQ(back.round(), e.round());
        EXPECT_EQ(back.isRunning(), e.isRunning());
        EXPECT_EQ(back.isPaused(), e.isPaused());
        EXPECT_EQ(back.isDone(), e.isDone());
        EXPECT_EQ(back.pauseReason(), e.pauseReason());
        EXPECT_EQ(back.remaining(), e.remaining());
        EXPECT_EQ(back.lastMinuteSent(), e.lastMinuteSent());
        // A held focus has no lead left to report, so the flag is not kept.
        if (!e.isDone()) {
            EXPECT_EQ(back.effectLeadSent(), e.effectLeadSent());
        }
        // The chime flag does not come back from a snapshot: a restored engine begins with the
        // chime unsent.
        EXPECT_FALSE(back.chimeSent());
        // End dates can be compared across the two launches, while end instants cannot, because
        // the engine clocks have different zero points.
        EXPECT_EQ(back.endDate(), e.endDate());
    }
}

// A 1500 s focus that began 300 s before the save and has 1200 s to go, with no mark reported yet.
// The tests that use it change one or two fields or pick another launch date.
TimerSnapshot runningFocusEndingAtTwenty()
{
    return firstFocusOf(kTen, Status::running, kTen.plusSeconds(-300), [&](TimerSnapshot& f) {
        f.endsAt = kTen.plusSeconds(1200);
        f.lastMinuteSent = false;
        f.effectLeadSent = false;
    });
}

TEST_F(SnapshotTest, ARunningPhaseKeepsItsWallClockEnd)
{
    // 300 s went by between save and launch, so 1200 s become 900 s while the end date stays put.
    FocusEngine early = relaunch(runningFocusEndingAtTwenty(), kTen.plusSeconds(300));
    EXPECT_TRUE(early.isFocusRunning());
    EXPECT_EQ(early.remaining(), secs(900));
    EXPECT_EQ(early.endDate(), kTen.plusSeconds(1200));

    // This launch is 240 s after the end, within the 300 s in which a late focus still counts as
    // completed. The record ends at the planned date, not at the launch.
    FocusEngine late = relaunch(runningFocusEndingAtTwenty(), kTen.plusSeconds(1440));
    const FocusEvents lateEvents = late.advance();
    EXPECT_EQ(texts(lateEvents),
        (Texts {"focusEnding", "goalReached", "phaseEnded(focus, completed)",
            "sessionRecorded(round 1, completed, 1500.000s of 1500.000s)"}));
    ASSERT_TRUE(lateEvents.back().record);
    EXPECT_EQ(lateEvents.back().record->startedAt, kTen.plusSeconds(-300));
    EXPECT_EQ(lateEvents.back().record->endedAt, kTen.plusSeconds(1200));
    EXPECT_TRUE(late.isDone());

    // 600 s late is beyond the limit: the focus is recorded as missed, no goal is reported and the
    // engine goes idle.
    FocusEngine missed = relaunch(runningFocusEndingAtTwenty(), kTen.plusSeconds(1800));
    EXPECT_EQ(texts(missed.advance()),
        (Texts {"phaseEnded(focus, missed)", "sessionRecorded(round 1, missed, 1500.000s of 1500.000s)"}));
    EXPECT_EQ(missed.phase(), FocusPhase::idle);
}

TEST_F(SnapshotTest, ARunningPhaseNeverStartsInTheFuture)
{
    TimerSnapshot s = runningFocusEndingAtTwenty();
    // The wall clock was set back by an hour since the save.
    FocusEngine e = relaunch(s, kTen.plusSeconds(-3600));
    EXPECT_EQ(e.remaining(), secs(1500));
    EXPECT_EQ(e.elapsed(), Duration::zero());
    EXPECT_EQ(e.phaseEnd(), clock->now() + secs(1500));
}

TEST_F(SnapshotTest, RestoredMarksAreNotReportedAgainButTheChimeIs)
{
    TimerSnapshot s = runningFocusEndingAtTwenty();
    s.lastMinuteSent = true;
    s.effectLeadSent = true;
    // 3 s are left, so all three marks lie in the past. The two with saved flags stay quiet, and
    // the chime, which has no saved flag, is reported.
    FocusEngine e = relaunch(s, kTen.plusSeconds(1197));
    EXPECT_EQ(texts(e.advance()), Texts {"focusChime"});
}

TEST_F(SnapshotTest, RestoringClampsRatherThanRejects)
{
    // Round 9 is more than the plan's four and 2000 s is more than the 1500 s length, yet both
    // pass validation. Restoring brings them down to round 4 and a full phase.
    TimerSnapshot beyond = firstFocusOf(kTen, Status::paused, kTen.plusSeconds(-2000), [&](TimerSnapshot& f) {
        f.round = 9;
        f.pausedElapsed = 2000.0;
        f.lastMinuteSent = true;
        f.pauseReason = PauseReason::user;
    });
    FocusEngine e = relaunch(beyond, kTen.plusSeconds(60));
    EXPECT_EQ(e.round(), 4);
    EXPECT_TRUE(e.isPaused());
    EXPECT_EQ(e.remaining(), Duration::zero());
    EXPECT_EQ(e.progress(), 1.0);
    // Nothing is left, so resuming ends the focus at once as completed.
    auto resumed = e.handle(FocusCommand::resume);
    ASSERT_TRUE(resumed.hasValue());
    // The last minute is missing because its flag was restored as sent. The record shows 1500 s,
    // not the 2000 s of the snapshot.
    EXPECT_EQ(texts(resumed.value()),
        (Texts {"resumed(focus)", "focusEnding", "goalReached", "phaseEnded(focus, completed)",
            "sessionRecorded(round 4, completed, 1500.000s of 1500.000s)"}));
}

TEST_F(SnapshotTest, ASnapshotThatFailsValidationLeavesTheEngineIdle)
{
    // Each fault spoils one field of a snapshot that would otherwise restore as a running focus,
    // so the idle engine can be put down to that field alone.
    const std::vector<std::pair<const char*, std::function<void(TimerSnapshot&)>>> faults = {
        {"round 0", [](TimerSnapshot& s) { s.round = 0; }},
        {"version 2", [](TimerSnapshot& s) { s.version = 2; }},
        {"no length", [](TimerSnapshot& s) { s.length.reset(); }},
        {"running and paused", [](TimerSnapshot& s) { s.pausedElapsed = 10.0; }},
        {"end two days off", [](TimerSnapshot& s) { s.endsAt = kTen.plusSeconds(2 * 86400.0); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        TimerSnapshot s = runningFocusEndingAtTwenty();
        fault(s);
        FocusEngine e = relaunch(s, kTen);
        EXPECT_EQ(e.phase(), FocusPhase::idle);
        EXPECT_EQ(e.round(), 0);
        EXPECT_FALSE(e.nextDeadline());
        // Nothing of the refused snapshot may surface later, such as an end or a record for a
        // focus that was not restored.
        EXPECT_TRUE(e.advance().empty());
    }
}

TEST_F(SnapshotTest, AnOldSoftFinishRestoresAsAHeldFocusOfItsGoal)
{
    // The text describes a 60 s soft finish half over: it ends 30 s after the save and its focus
    // began 1470 s before, with a goal of 1500 s.
    const double t = kTen.sinceReference;
    const std::string json = "{\"version\": 1, \"savedAt\": " + std::to_string(t)
        + ", \"phase\": \"softFinish\", \"round\": 2, \"status\": \"running\", \"length\": 60, \"endsAt\": "
        + std::to_string(t + 30) + ", \"focusStartedAt\": " + std::to_string(t - 1470)
        + ", \"focusGoal\": 1500, \"lastMinuteSent\": true, \"effectLeadSent\": true}";
    auto decoded = TimerSnapshot::decoded(json);
    ASSERT_TRUE(decoded.hasValue()) << decoded.error().describe();
    // The soft finish would still have 25 s to run at this launch. It is not continued; the engine
    // holds a finished focus whose length is the goal of 1500 s, not the 60 s of the soft finish.
    FocusEngine e = relaunch(decoded.value(), kTen.plusSeconds(5));
    EXPECT_EQ(e.phase(), FocusPhase::focus);
    EXPECT_TRUE(e.isDone());
    EXPECT_EQ(e.round(), 2);
    EXPECT_EQ(e.phaseLength(), secs(1500));
    EXPECT_EQ(e.remaining(), Duration::zero());
    EXPECT_FALSE(e.nextDeadline());
    auto started = e.handle(FocusCommand::start);
    ASSERT_TRUE(started.hasValue());
    // A held focus has ended already, so going on to the break reports neither a second end nor a
    // record.
    EXPECT_EQ(texts(started.value()), Texts {"phaseStarted(shortBreak)"});
}

TEST_F(SnapshotTest, APauseFromDaysAgoRestoresWithinAHundredYears)
{
    const double threeDays = 3 * 86400.0;
    // The focus ran for 600 s and was then paused for an absence that began three days before the
    // save.
    TimerSnapshot s = firstFocusOf(kTen, Status::paused, kTen.plusSeconds(-threeDays - 600), [&](TimerSnapshot& f) {
        f.pausedElapsed = 600.0;
        f.lastMinuteSent = false;
        f.effectLeadSent = false;
        f.pauseReason = PauseReason::away;
        f.awaySince = kTen.plusSeconds(-threeDays);
    });
    ASSERT_FALSE(s.validate());
    FocusEngine e = relaunch(s, kTen.plusSeconds(3600));
    ASSERT_TRUE(e.isPausedForAway());
    // The new engine clock reads 7 s, so an absence that began 262800 s earlier gets a negative
    // instant. Cutting it at zero would shorten the absence and move the date on which the record
    // ends.
    EXPECT_EQ(e.awaySince(), clock->now() - secs(3 * 86400 + 3600));
    const FocusEvents events = e.cameBack(true);
    ASSERT_EQ(events.size(), 3u);
    ASSERT_TRUE(events[1].record);
    // The session is closed at the start of the absence, so the three days and the hour after the
    // save add nothing to it.
    EXPECT_EQ(events[1].record->endedAt, kTen.plusSeconds(-threeDays));
    EXPECT_EQ(events[1].record->startedAt, kTen.plusSeconds(-threeDays - 600));
    EXPECT_EQ(events[1].record->focused, secs(600));

    // A date far beyond any real pause is held to a hundred years back.
    s.focusStartedAt = kTen.plusSeconds(-1e15);
    s.awaySince = kTen.plusSeconds(-1e15);
    // Whether such dates get past validation is left open here: if they are refused, there is
    // nothing to restore and the rest is skipped.
    if (s.validate())
        GTEST_SKIP() << "dates this old are refused before restoring";
    FocusEngine ancient = relaunch(s, kTen);
    ASSERT_TRUE(ancient.isPausedForAway());
    // 3153600000 s is 100 years of 365 days, the furthest back that an absence is placed.
    EXPECT_EQ(ancient.awaySince(), clock->now() - secs(3153600000));
    const FocusEvents old = ancient.cameBack(true);
    ASSERT_EQ(old.size(), 3u);
    ASSERT_TRUE(old[1].record);
    EXPECT_EQ(old[1].record->startedAt, kTen.plusSeconds(-3153600000.0));
    // The focused time comes from the saved elapsed time, so moving the dates leaves it at 600 s.
    EXPECT_EQ(old[1].record->focused, secs(600));
}

TEST_F(SnapshotTest, APausedFocusKeepsTheStartAndGoalOfItsRound)
{
    // The lead flag is left unset, and the restored engine must take that as not yet sent.
    TimerSnapshot s = firstFocusOf(kTen, Status::paused, kTen.plusSeconds(-600), [&](TimerSnapshot& f) {
        f.pausedElapsed = 600.0;
        f.lastMinuteSent = false;
        f.pauseReason = PauseReason::user;
    });
    FocusEngine e = relaunch(s, kTen);
    EXPECT_FALSE(e.effectLeadSent());
    // Resetting ends the focus and so produces a record, which shows the start and goal the engine
    // took over: ten minutes before the save, not the moment of the relaunch.
    auto reset = e.handle(FocusCommand::reset);
    ASSERT_TRUE(reset.hasValue());
    ASSERT_EQ(reset.value().size(), 2u);
    ASSERT_TRUE(reset.value()[1].record);
    EXPECT_EQ(reset.value()[1].record->startedAt, kTen.plusSeconds(-600));
    EXPECT_EQ(reset.value()[1].record->goal, secs(1500));
    EXPECT_EQ(reset.value()[1].record->focused, secs(600));
}

} // namespace
} // namespace quillet
