/*
 * Pins down how a TimerSnapshot is read from JSON text, checked, and written back, and how the
 * in-memory store treats good and damaged text. Small builders give a valid running focus, paused
 * focus and running break, and the damage tables patch one of them so that the expected error
 * follows from the patch. Those cases pass through decoded(), while later tests fill in snapshots
 * by hand and call validate(), encoded() or encodingFailure(), which reaches states that JSON text
 * cannot hold. The store tests then use the same snapshots to show what load() and save() leave
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/in_memory_timer_state_store.h"
#include "core/timer_snapshot.h"

namespace quillet {
namespace {

using nlohmann::json;
using Status = TimerSnapshot::Status;

// A whole number well below 2^53, so this value and offsets such as +0.25 or +0.5 are exact in a
// double and the boundary cases fall where they are written.
constexpr double kSaved = 800000000.0;
// In seconds, and an inclusive limit: a length of 86400 is accepted while 86400.5 is refused. The
// same span bounds focusGoal and how far endsAt may lie from savedAt on either side.
constexpr double kDay = 86400.0;

// A focus 10 minutes into its 25, saved while running.
json runningFocus()
{
    // The times agree with each other: 600 seconds since focusStartedAt plus 900 until endsAt make
    // the length of 1500. Keep them in step when changing one, as other tests derive their numbers
    // from here.
    return {{"version", 1}, {"savedAt", kSaved}, {"phase", "focus"}, {"round", 1}, {"status", "running"},
        {"length", 1500}, {"endsAt", kSaved + 900}, {"focusStartedAt", kSaved - 600}, {"focusGoal", 1500},
        {"lastMinuteSent", false}, {"effectLeadSent", false}};
}

// The same focus as the running one, stopped at the same moment, so 600 seconds are spent and 900
// remain.
json pausedFocus()
{
    json j = runningFocus();
    // The null takes endsAt out, which is required: a paused record holds pausedElapsed and must
    // not hold an end date as well.
    j.merge_patch({{"status", "paused"}, {"pausedElapsed", 600}, {"pauseReason", "user"}, {"endsAt", nullptr}});
    return j;
}

// A break has no focusStartedAt, focusGoal or effectLeadSent. The round-trip test compares this
// record with the encoder's output, so adding a key here that the encoder leaves out for breaks
// would fail there.
json runningBreak()
{
    return {{"version", 1}, {"savedAt", kSaved}, {"phase", "shortBreak"}, {"round", 2}, {"status", "running"},
        {"length", 300}, {"endsAt", kSaved + 120}, {"lastMinuteSent", false}};
}

// A merge patch: a null removes the key.
std::string with(json base, const json& patch)
{
    // base is this function's own copy, so a patch stays within the case that asked for it.
    base.merge_patch(patch);
    return base.dump();
}

// Optional keys written as null read as absent.
std::string nullOptionals()
{
    json j = runningFocus();
    // Assigned directly, because a null passed through with() would erase the key and the written
    // null would not be tested.
    j["pausedElapsed"] = nullptr;
    j["awaySince"] = nullptr;
    return j.dump();
}

// One damaged record and the error it must give. The name appears in failure output in place of
// the whole record.
struct DecodeCase {
    const char* name;
    // Raw text and not a json value, so that input that does not parse, such as an empty string or
    // a cut-off object, can be a case too.
    std::string bytes;
    TimerSnapshotError expected;
};

// GoogleTest finds this overload through the namespace of DecodeCase and uses it to print the
// parameter. Without it the struct would be shown as a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

// Holds no state. The three suites below feed their tables into the single test body that follows.
class DamagedSnapshot : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DamagedSnapshot, FailsWithItsError)
{
    auto decoded = TimerSnapshot::decoded(GetParam().bytes);
    // An assert and not an expect, because error() is read next and has a meaning only when
    // decoding failed.
    ASSERT_FALSE(decoded) << GetParam().bytes;
    EXPECT_EQ(decoded.error(), GetParam().expected) << decoded.error().describe();
}

// The error for text that cannot be turned into fields: broken JSON, a wrong type, an unknown
// word, or a missing phase, savedAt, round or lastMinuteSent.
const auto unreadable = TimerSnapshotError::unreadable();
// The error for a record whose fields could be read but break a rule. The reason tells which rule,
// and describe() prints it in quotes.
TimerSnapshotError invalid(const char* reason) { return TimerSnapshotError::invalid(reason); }

// The version must be a JSON integer. Integers such as 2 and -3 are reported as unsupported with
// their own number, while a string, a fraction, a boolean, a missing key or 2^64 - 1, which no
// signed 64-bit integer holds, makes the record unreadable.
INSTANTIATE_TEST_SUITE_P(Version, DamagedSnapshot,
    ::testing::Values(DecodeCase {"version2", with(runningFocus(), {{"version", 2}}), TimerSnapshotError::unsupportedVersion(2)},
        DecodeCase {"versionNegative", with(runningFocus(), {{"version", -3}}), TimerSnapshotError::unsupportedVersion(-3)},
        // A newer version is recognised before its record is looked at.
        DecodeCase {"version2Foreign", R"({"version": 2, "phase": "nap"})", TimerSnapshotError::unsupportedVersion(2)},
        DecodeCase {"versionString", with(runningFocus(), {{"version", "1"}}), unreadable},
        DecodeCase {"versionFloat", with(runningFocus(), {{"version", 1.5}}), unreadable},
        DecodeCase {"versionBool", with(runningFocus(), {{"version", true}}), unreadable},
        DecodeCase {"versionMissing", with(runningFocus(), {{"version", nullptr}}), unreadable},
        DecodeCase {"versionHuge", R"({"version": 18446744073709551615})", unreadable}));

// Types are matched strictly. nlohmann would convert 1.5 to the integer 1 without complaint, so a
// plain get for round would accept roundFloat. Likewise 0 is not taken for false, nor true for a
// length.
INSTANTIATE_TEST_SUITE_P(Shape, DamagedSnapshot,
    ::testing::Values(DecodeCase {"malformed", R"({"version": 1, "savedAt": )", unreadable},
        DecodeCase {"empty", "", unreadable},
        DecodeCase {"array", "[1]", unreadable},
        DecodeCase {"unknownPhase", with(runningFocus(), {{"phase", "nap"}}), unreadable},
        DecodeCase {"phaseMissing", with(runningFocus(), {{"phase", nullptr}}), unreadable},
        DecodeCase {"unknownStatus", with(runningFocus(), {{"status", "sleeping"}}), unreadable},
        DecodeCase {"unknownPauseReason", with(pausedFocus(), {{"pauseReason", "lunch"}}), unreadable},
        DecodeCase {"savedAtMissing", with(runningFocus(), {{"savedAt", nullptr}}), unreadable},
        DecodeCase {"savedAtString", with(runningFocus(), {{"savedAt", "2026-01-01"}}), unreadable},
        DecodeCase {"roundMissing", with(runningFocus(), {{"round", nullptr}}), unreadable},
        DecodeCase {"roundFloat", with(runningFocus(), {{"round", 1.5}}), unreadable},
        DecodeCase {"lengthString", with(runningFocus(), {{"length", "1500"}}), unreadable},
        DecodeCase {"lengthBool", with(runningFocus(), {{"length", true}}), unreadable},
        DecodeCase {"endsAtBool", with(runningFocus(), {{"endsAt", false}}), unreadable},
        DecodeCase {"lastMinuteSentMissing", with(runningFocus(), {{"lastMinuteSent", nullptr}}), unreadable},
        DecodeCase {"lastMinuteSentNumber", with(runningFocus(), {{"lastMinuteSent", 0}}), unreadable},
        DecodeCase {"effectLeadSentString", with(runningFocus(), {{"effectLeadSent", "no"}}), unreadable}));

// The types are right here, but a value is out of range or fields contradict each other. A missing
// length or status belongs to this group and not to the unreadable ones. One reason can cover
// several faults: "running needs endsAt only" stands for a missing endsAt, an extra pausedElapsed
// and an endsAt half a second outside the window. doneWithPausedElapsed still carries a
// pauseReason, yet reports "done", so that rule is checked before the one on pause reasons.
INSTANTIATE_TEST_SUITE_P(Rules, DamagedSnapshot,
    ::testing::Values(DecodeCase {"lengthMissing", with(runningFocus(), {{"length", nullptr}}), invalid("length")},
        DecodeCase {"lengthZero", with(runningFocus(), {{"length", 0}}), invalid("length")},
        DecodeCase {"lengthOverADay", with(runningFocus(), {{"length", 86400.5}}), invalid("length")},
        DecodeCase {"roundZero", with(runningFocus(), {{"round", 0}}), invalid("round")},
        DecodeCase {"statusMissing", with(runningFocus(), {{"status", nullptr}}), invalid("status")},
        DecodeCase {"runningWithPausedElapsed", with(runningFocus(), {{"pausedElapsed", 3}}),
            invalid("running needs endsAt only")},
        DecodeCase {"runningWithoutEndsAt", with(runningFocus(), {{"endsAt", nullptr}}), invalid("running needs endsAt only")},
        DecodeCase {"endsAtPastTheWindow", with(runningFocus(), {{"endsAt", kSaved + kDay + 0.5}}),
            invalid("running needs endsAt only")},
        DecodeCase {"endsAtBeforeTheWindow", with(runningFocus(), {{"endsAt", kSaved - kDay - 0.5}}),
            invalid("running needs endsAt only")},
        DecodeCase {"pausedWithEndsAt", with(pausedFocus(), {{"endsAt", kSaved}}), invalid("paused needs pausedElapsed only")},
        DecodeCase {"pausedWithoutElapsed", with(pausedFocus(), {{"pausedElapsed", nullptr}}),
            invalid("paused needs pausedElapsed only")},
        DecodeCase {"pausedNegativeElapsed", with(pausedFocus(), {{"pausedElapsed", -1}}),
            invalid("paused needs pausedElapsed only")},
        DecodeCase {"doneWithEndsAt", with(runningFocus(), {{"status", "done"}}), invalid("done")},
        DecodeCase {"doneWithPausedElapsed", with(pausedFocus(), {{"status", "done"}}), invalid("done")},
        DecodeCase {"runningBreakWithReason", with(runningBreak(), {{"pauseReason", "user"}}),
            invalid("pauseReason only while paused")},
        DecodeCase {"runningWithAwaySince", with(runningBreak(), {{"awaySince", kSaved}}),
            invalid("pauseReason only while paused")},
        DecodeCase {"awayWithoutAwaySince", with(pausedFocus(), {{"pauseReason", "away"}}), invalid("awaySince")},
        DecodeCase {"awaySinceAfterTheWindow", with(pausedFocus(), {{"pauseReason", "away"}, {"awaySince", kSaved + kDay + 1}}),
            invalid("awaySince")},
        DecodeCase {"focusGoalMissing", with(runningFocus(), {{"focusGoal", nullptr}}), invalid("focusGoal")},
        DecodeCase {"focusGoalZero", with(pausedFocus(), {{"focusGoal", 0}}), invalid("focusGoal")},
        DecodeCase {"focusGoalOverADay", with(runningFocus(), {{"focusGoal", kDay + 1}}), invalid("focusGoal")},
        DecodeCase {"focusStartedAtMissing", with(runningFocus(), {{"focusStartedAt", nullptr}}), invalid("focusStartedAt")},
        DecodeCase {"focusStartedAtAfterTheWindow", with(pausedFocus(), {{"focusStartedAt", kSaved + kDay + 1}}),
            invalid("focusStartedAt")}));

// The accepting side of the rules above: values exactly on a limit, and combinations that look odd
// but must load.
TEST(TimerSnapshot, EdgesThatAreStillValid)
{
    // Limits differ by field. endsAt is held to a day on both sides of savedAt, but awaySince and
    // focusStartedAt are limited only towards the future, so three days back is fine and kSaved +
    // kDay is the last accepted awaySince. pausedElapsed may exceed the length, as 99999 against
    // 1500 shows. An idle record passes with length -5 and with status running but no endsAt,
    // because the phase switches those rules off.
    const std::pair<const char*, std::string> cases[] = {
        {"lengthOfADay", with(pausedFocus(), {{"length", kDay}})},
        {"endsAtExactlyADayLater", with(runningFocus(), {{"endsAt", kSaved + kDay}})},
        {"endsAtExactlyADayEarlier", with(runningFocus(), {{"endsAt", kSaved - kDay}})},
        {"pausedElapsedBeyondLength", with(pausedFocus(), {{"pausedElapsed", 99999}})},
        {"integerDates", with(runningFocus(), {{"savedAt", 800000000}, {"endsAt", 800000900}})},
        {"nullOptionals", nullOptionals()},
        {"unknownKeysIgnored", with(runningFocus(), {{"chimeSent", true}})},
        {"doneFocusNeedsNoGoal", with(pausedFocus(), {{"status", "done"}, {"pausedElapsed", nullptr}, {"pauseReason", nullptr},
            {"focusGoal", nullptr}, {"focusStartedAt", nullptr}})},
        {"breakNeedsNoGoal", runningBreak().dump()},
        {"idleExaminesNothing", R"({"version": 1, "savedAt": 5, "phase": "idle", "round": 0, "length": -5,
            "status": "running", "lastMinuteSent": false})"},
        // A paused focus keeps being saved while it waits; its pause and
        // round may have begun days before the latest save.
        {"focusPausedOverAWeekend", with(pausedFocus(), {{"pauseReason", "away"}, {"awaySince", kSaved - 3 * kDay},
            {"focusStartedAt", kSaved - 3 * kDay - 600}})},
        {"userPauseAwaySinceLongAgo", with(pausedFocus(), {{"awaySince", kSaved - 30 * kDay}})},
        // A resume keeps the round's start.
        {"focusResumedAfterAWeekend", with(runningFocus(), {{"focusStartedAt", kSaved - 3 * kDay}})},
        {"awaySinceAtTheWindow", with(pausedFocus(), {{"pauseReason", "away"}, {"awaySince", kSaved + kDay}})},
    };
    for (const auto& [name, bytes] : cases) {
        auto decoded = TimerSnapshot::decoded(bytes);
        EXPECT_TRUE(decoded) << name << ": " << (decoded ? "" : decoded.error().describe());
    }
}

// JSON text has no form for infinity or NaN, and decoded() refuses a foreign version early, so
// these faults are set on a snapshot in memory and validate() is called directly.
TEST(TimerSnapshot, ValidateChecksVersionAndNonFiniteNumbers)
{
    TimerSnapshot idle;
    idle.version = 2;
    EXPECT_EQ(idle.validate(), TimerSnapshotError::unsupportedVersion(2));

    // Starts from a record known to be valid, so the one field changed in each step below is its
    // only fault.
    auto paused = TimerSnapshot::decoded(pausedFocus().dump());
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->validate(), std::nullopt);
    TimerSnapshot s = *paused;
    s.length = std::numeric_limits<double>::infinity();
    EXPECT_EQ(s.validate(), invalid("length"));
    // Back to the valid copy. Otherwise the infinite length would stay in place beside the next
    // fault.
    s = *paused;
    // Comparisons with NaN are false, so a rule written as "refuse if below zero" would let it
    // through. The check must accept only what is proven in range.
    s.pausedElapsed = std::nan("");
    EXPECT_EQ(s.validate(), invalid("paused needs pausedElapsed only"));
    s = *paused;
    s.focusStartedAt = WallDate {std::nan("")};
    EXPECT_EQ(s.validate(), invalid("focusStartedAt"));
}

// A default snapshot is idle, and the encoder then leaves out status, length and the optional
// fields and does not write them as null.
TEST(TimerSnapshot, IdleEncodesFiveKeysSortedAndPretty)
{
    TimerSnapshot idle;
    idle.savedAt = WallDate {kSaved + 0.25};
    const std::string text = idle.encoded();
    EXPECT_EQ(json::parse(text), json::parse(R"({"lastMinuteSent": false, "phase": "idle", "round": 0,
        "savedAt": 800000000.25, "version": 1})"));
    // Comparing parsed values ignores spacing and key order, so the layout is checked on the text
    // itself.
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_LT(text.find("\"lastMinuteSent\""), text.find("\"phase\""));
    EXPECT_LT(text.find("\"round\""), text.find("\"savedAt\""));
    EXPECT_LT(text.find("\"savedAt\""), text.find("\"version\""));
    EXPECT_EQ(idle.validate(), std::nullopt);
}

// Goes both ways: snapshot to text and back, then stored text to snapshot and back. The second
// direction catches an encoder that adds keys or writes absent ones as null.
TEST(TimerSnapshot, RoundTripsEveryShape)
{
    TimerSnapshot away;
    // Near 800000000 neighbouring doubles are about 1.2e-7 apart, so the encoder must write enough
    // digits to get the same double back. Six decimals would not do.
    away.savedAt = WallDate {kSaved + 0.123456789};
    away.phase = FocusPhase::focus;
    away.round = 3;
    away.status = Status::paused;
    away.length = 1500.5;
    away.pausedElapsed = 612.000000001;
    away.focusStartedAt = WallDate {kSaved - 612.25};
    away.focusGoal = 1500.5;
    away.lastMinuteSent = true;
    away.effectLeadSent = true;
    away.pauseReason = PauseReason::away;
    away.awaySince = WallDate {kSaved - 30};

    // A finished focus without focusStartedAt and focusGoal, both of which a running or paused
    // focus must have.
    TimerSnapshot done;
    done.savedAt = WallDate {kSaved};
    done.phase = FocusPhase::focus;
    done.round = 4;
    done.status = Status::done;
    done.length = 1500;

    for (const TimerSnapshot& s : {away, done, TimerSnapshot {}}) {
        auto back = TimerSnapshot::decoded(s.encoded());
        ASSERT_TRUE(back) << s.encoded();
        EXPECT_EQ(*back, s) << s.encoded();
    }
    for (const json& stored : {runningFocus(), pausedFocus(), runningBreak()}) {
        auto decoded = TimerSnapshot::decoded(stored.dump());
        ASSERT_TRUE(decoded) << stored.dump();
        // nlohmann compares integers and floats by value, so a stored 1500 equals a written 1500.0
        // and only keys and values matter here.
        EXPECT_EQ(json::parse(decoded->encoded()), stored);
    }
}

// A round that began 1500.25 seconds before endedAt. Its second duration is 1499.25 seconds, one
// less than the time between the dates, so code that recomputed it from them instead of storing it
// would not give an equal record.
SessionRecord endedRound(double endedAt, PhaseEnding ending)
{
    return {2, WallDate {endedAt - 1500.25}, WallDate {endedAt}, Duration::seconds(1500),
        Duration::fromSeconds(1500.25) - Duration::seconds(1), ending, std::nullopt};
}

TEST(TimerSnapshot, PendingRoundsTravelBesideTheStateAndAreOptional)
{
    // A break whose focus is not confirmed stored yet, and an idle timer after
    // a stop: the rounds come back bit for bit.
    TimerSnapshot inBreak = *TimerSnapshot::decoded(runningBreak().dump());
    // The break has 120 of its 300 seconds left, so it began at kSaved - 180, which is when this
    // focus ended.
    inBreak.pendingRounds = {endedRound(kSaved - 180, PhaseEnding::completed)};
    TimerSnapshot idle;
    idle.savedAt = WallDate {kSaved};
    idle.pendingRounds = {endedRound(kSaved - 4000.5, PhaseEnding::skipped), endedRound(kSaved, PhaseEnding::stopped)};
    for (const TimerSnapshot& s : {inBreak, idle}) {
        auto back = TimerSnapshot::decoded(s.encoded());
        ASSERT_TRUE(back) << s.encoded();
        // Compared on their own first, so that a failure here points to the rounds and one in the
        // next line alone to another field.
        EXPECT_EQ(back->pendingRounds, s.pendingRounds);
        EXPECT_EQ(*back, s);
    }
    // The key is written only when there are rounds, so a file of this
    // version without any is a file of the earlier one.
    EXPECT_FALSE(json::parse(TimerSnapshot {}.encoded()).contains("pendingRounds"));
    EXPECT_TRUE(json::parse(idle.encoded()).contains("pendingRounds"));

    // A reader that knows nothing of the key takes the rest as it was: the
    // same snapshot minus the rounds.
    json stored = json::parse(inBreak.encoded());
    stored.erase("pendingRounds");
    TimerSnapshot withoutRounds = inBreak;
    withoutRounds.pendingRounds.clear();
    EXPECT_EQ(*TimerSnapshot::decoded(stored.dump()), withoutRounds);
}

// Damage here is handled more mildly than elsewhere: a bad entry is dropped by itself and a value
// that is not a list counts as no rounds, while decoding still succeeds. The running timer is not
// lost over an old round.
TEST(TimerSnapshot, DamagedPendingRoundsAreDroppedAndTheTimerStays)
{
    const json good = endedRound(kSaved - 180, PhaseEnding::completed).toJson();
    // In the cases below the damaged entry stands before the good one, so a reader that gave up at
    // the first bad entry would keep 0 rounds and not the expected 1.
    json noEnd = good;
    noEnd.erase("endedAt");
    json napping = good;
    napping["ending"] = "nap";
    const struct {
        const char* name;
        json pending;
        std::size_t kept;
    } cases[] = {
        {"not a list", "soon", 0},
        {"null", nullptr, 0},
        {"an entry without its end", json::array({noEnd, good}), 1},
        {"an entry of the wrong type", json::array({42, good, "x"}), 1},
        {"an unknown ending", json::array({napping, good}), 1},
    };
    for (const auto& c : cases) {
        const auto decoded = TimerSnapshot::decoded(with(runningBreak(), {{"pendingRounds", c.pending}}));
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->phase, FocusPhase::shortBreak) << c.name;
        EXPECT_EQ(decoded->pendingRounds.size(), c.kept) << c.name;
    }
    TimerSnapshot unwritable;
    // Writing is strict where reading is lenient: a round with an infinite date makes the whole
    // snapshot unencodable and is not silently left out.
    unwritable.pendingRounds = {endedRound(std::numeric_limits<double>::infinity(), PhaseEnding::completed)};
    EXPECT_TRUE(unwritable.encodingFailure());
}

// The phase "softFinish" is still read, but it becomes a focus with status done whose length is
// its goal.
TEST(TimerSnapshot, SoftFinishReadsAsAHeldFocusOfItsGoal)
{
    // endsAt is still there from the base record, next to pausedElapsed and a pause reason. A
    // focus with that mix is refused, so this record loads only because the conversion clears
    // those fields.
    auto legacy = TimerSnapshot::decoded(with(runningFocus(), {{"phase", "softFinish"}, {"length", 1200},
        {"pausedElapsed", 7}, {"pauseReason", "away"}, {"awaySince", kSaved}, {"effectLeadSent", true}}));
    ASSERT_TRUE(legacy) << legacy.error().describe();
    EXPECT_EQ(legacy->phase, FocusPhase::focus);
    EXPECT_EQ(legacy->status, Status::done);
    // The goal wins over the stored length: 1200 was in the record, 1500 comes out.
    EXPECT_EQ(legacy->length, 1500.0);
    EXPECT_EQ(legacy->focusGoal, 1500.0);
    EXPECT_EQ(legacy->focusStartedAt, WallDate {kSaved - 600});
    EXPECT_FALSE(legacy->endsAt || legacy->pausedElapsed || legacy->pauseReason || legacy->awaySince
        || legacy->effectLeadSent);

    // Without a goal there is nothing to replace the length, so 1200 stays. The missing status
    // does no harm either, as the conversion sets it to done.
    auto noGoal = TimerSnapshot::decoded(with(runningFocus(), {{"phase", "softFinish"}, {"status", nullptr},
        {"focusGoal", nullptr}, {"length", 1200}}));
    ASSERT_TRUE(noGoal) << noGoal.error().describe();
    EXPECT_EQ(noGoal->status, Status::done);
    EXPECT_EQ(noGoal->length, 1200.0);
}

TEST(TimerSnapshotError, DescribesItsCaseAndCode)
{
    EXPECT_EQ(TimerSnapshotError::unsupportedVersion(2).describe(), "unsupportedVersion(2)");
    EXPECT_EQ(invalid("length").describe(), "invalid(\"length\")");
    EXPECT_EQ(unreadable.describe(), "unreadable");
    // The code depends on the case and not on its content: version 2 gives 0, and the made-up
    // reason "x" gives 1 like any other reason.
    EXPECT_EQ(TimerSnapshotError::unsupportedVersion(2).code(), 0);
    EXPECT_EQ(invalid("x").code(), 1);
    EXPECT_EQ(unreadable.code(), 2);
}

// nlohmann writes a non-finite number as null, and a null reads back as an absent key.
// encodingFailure() therefore has to name the field, or the value would vanish unnoticed.
TEST(TimerSnapshot, NonFiniteNumbersCannotBeEncoded)
{
    TimerSnapshot s;
    EXPECT_EQ(s.encodingFailure(), std::nullopt);
    s.savedAt = WallDate {std::numeric_limits<double>::infinity()};
    EXPECT_EQ(s.encodingFailure(), "savedAt is not a finite number");
    // Made finite again so that the next message can come only from awaySince. That field is
    // checked although the snapshot is idle and would not write it.
    s.savedAt = WallDate {};
    s.awaySince = WallDate {std::nan("")};
    EXPECT_EQ(s.encodingFailure(), "awaySince is not a finite number");
}

TEST(InMemoryTimerStateStore, SavesAndLoadsAnEqualSnapshot)
{
    InMemoryTimerStateStore store;
    EXPECT_EQ(store.load(), std::nullopt);
    auto snapshot = TimerSnapshot::decoded(pausedFocus().dump());
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(store.save(*snapshot));
    EXPECT_EQ(store.load(), *snapshot);
    // Loading a second time gives the same result, so load() does not use up good data.
    EXPECT_EQ(store.load(), *snapshot);
    EXPECT_EQ(store.data(), snapshot->encoded());
    EXPECT_EQ(store.setAside(), std::nullopt);
}

// When load() meets text it cannot decode, it returns nothing, moves the text to setAside() and
// empties the store. A second load() therefore finds nothing and leaves what was set aside alone.
TEST(InMemoryTimerStateStore, DamagedDataIsSetAsideOnce)
{
    // Replaced by setData() before the first load(), so this text is not what ends up set aside.
    InMemoryTimerStateStore store(std::string("{\"version\": 1"));
    store.setData(with(runningFocus(), {{"endsAt", nullptr}}));
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_EQ(store.data(), std::nullopt);
    // The text is kept as it was, byte for byte, and not re-encoded.
    EXPECT_EQ(store.setAside(), with(runningFocus(), {{"endsAt", nullptr}}));
    EXPECT_EQ(store.load(), std::nullopt);

    store.setData(std::string("garbage"));
    EXPECT_EQ(store.load(), std::nullopt);
    // A later damaged text takes the place of the earlier one.
    EXPECT_EQ(store.setAside(), "garbage");
}

// save() must find the failure before it touches the stored text. If it cleared or overwrote
// first, one bad snapshot would cost the last good one.
TEST(InMemoryTimerStateStore, AnUnencodableSnapshotIsAnErrorAndKeepsTheOldData)
{
    InMemoryTimerStateStore store;
    ASSERT_TRUE(store.save(TimerSnapshot {}));
    TimerSnapshot broken;
    broken.savedAt = WallDate {std::nan("")};
    auto saved = store.save(broken);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "savedAt is not a finite number");
    EXPECT_EQ(store.data(), TimerSnapshot {}.encoded());
}

} // namespace
} // namespace quillet
