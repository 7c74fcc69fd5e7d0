/*
 * Puts the question effectVerdict() to a real SmartPause and follows what comes after it: the
 * looks at the user, the one report that ends a wait, and the log lines. A typical test starts a
 * focus, places a key press or click relative to now, asks, then moves the clock to 1 ms before
 * the due instant and on to it. rig.reports grows through a whole test, while takeLines() empties
 * the log, so a call whose result is unused clears earlier lines before the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/signals/smart_pause_support.h"

namespace quillet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
constexpr auto ms = Duration::milliseconds;
constexpr auto s = Duration::seconds;

class SmartPauseWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Absence has tests of its own; here the user is never away.
        rig.timerRig.preferences->setSmartPause(false);
        rig.turn();
    }

    // The distinct instants after `after` at which a reading was taken.
    std::vector<Duration> looksAfter(Duration after) const
    {
        std::vector<Duration> looks;
        for (Duration at : rig.idle->typingReads)
            if (after < at && (looks.empty() || looks.back() != at))
                looks.push_back(at - after);
        return looks;
    }

    testing::SmartPauseRig rig;
};

TEST_F(SmartPauseWait, AKeyPressTwoSecondsBeforeTheEffectHoldsItForOneSecond)
{
    rig.startFocus();
    rig.takeLines();
    rig.idle->typedAgo(s(2));

    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    EXPECT_EQ(rig.pause->waitReasons(), WaitReasons {WaitReason::typing});
    EXPECT_EQ(rig.pause->effectWaitingSince(), rig.now());
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect waits: typing"));

    rig.advance(ms(999));
    EXPECT_THAT(rig.reports, IsEmpty());
    rig.advance(ms(1));
    EXPECT_THAT(rig.reports, ElementsAre("wait ended: play"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect plays after waiting 1s"));
    EXPECT_FALSE(rig.pause->effectWaitingSince());
    EXPECT_THAT(rig.pause->waitReasons(), IsEmpty());

    rig.advance(s(300));
    EXPECT_EQ(rig.reports.size(), 1u) << "one report per wait";
}

TEST_F(SmartPauseWait, TypingAndClickingAreLoggedTypingFirst)
{
    rig.startFocus();
    rig.takeLines();
    rig.idle->typedAgo(s(1));
    // The click is the later input, so the first look comes 3 - 0.5 = 2.5 s from now, not at 2 s
    // when the key press leaves the window.
    rig.idle->clickedAgo(ms(500));

    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect waits: typing, clicking"));

    // The look comes when the click leaves the window; by then a new click
    // holds the effect, the key press no longer does.
    rig.advance(s(1));
    rig.idle->click();
    // This reaches 2.5 s, where the key press is 3.5 s old and the new click 1.5 s. The click did
    // not move the look that was already due; that look sets the next one, 3 - 1.5 = 1.5 s later.
    // The whole wait is then 1 + 1.5 + 1.5 = 4 s, counted from the first verdict although the
    // reason changed.
    rig.advance(ms(1500));
    EXPECT_EQ(rig.pause->waitReasons(), WaitReasons {WaitReason::clicking});
    EXPECT_THAT(rig.reports, IsEmpty());
    rig.advance(ms(1499));
    EXPECT_THAT(rig.reports, IsEmpty());
    rig.advance(ms(1));
    EXPECT_THAT(rig.reports, ElementsAre("wait ended: play"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect plays after waiting 4s"));
}

struct LimitRow {
    const char* name;
    bool inBreak;
    const char* report;
    const char* line;
};

class SmartPauseWaitLimit : public SmartPauseWait, public ::testing::WithParamInterface<LimitRow> {};

TEST_P(SmartPauseWaitLimit, TypingWithoutABreakEndsTheWaitAfterTwoMinutes)
{
    const LimitRow& row = GetParam();
    rig.startFocus();
    if (row.inBreak) {
        // Skipping the focus should lead into its short break; the asserts stop the test if that
        // break is not the current phase or is already done.
        rig.perform(FocusCommand::skip);
        ASSERT_EQ(rig.timerRig.timer->engine().phase(), FocusPhase::shortBreak);
        ASSERT_FALSE(rig.timerRig.timer->engine().isDone());
    }
    // Each reading now says zero, so a look finds a full 3 s window again and only the limit can
    // end the wait.
    rig.idle->typingNonStop = true;
    const Duration since = rig.now();
    ASSERT_EQ(rig.pause->effectVerdict(row.inBreak), EffectVerdict::wait);
    rig.takeLines();

    // One millisecond short of 120 s. Looks fall 3 s apart up to 117 s, and the next is due
    // exactly at the limit.
    rig.advance(ms(119999));
    EXPECT_THAT(rig.reports, IsEmpty());
    const auto looks = looksAfter(since);
    ASSERT_FALSE(looks.empty());
    Duration previous = Duration::zero();
    for (Duration look : looks) {
        // The bounds are those of lookInterval(): 5 s for dictation at most, the 250 ms floor at
        // least.
        EXPECT_LE(look - previous, s(5));
        EXPECT_GE(look - previous, ms(250));
        previous = look;
    }

    rig.advance(ms(1));
    EXPECT_THAT(rig.reports, ElementsAre(row.report));
    EXPECT_THAT(rig.takeLines(), ElementsAre(row.line));
}

// The same limit ends both waits with different results. In a focus the effect is put off until
// the break starts; in a break that start has already passed, so the effect plays at once.
INSTANTIATE_TEST_SUITE_P(Rows, SmartPauseWaitLimit,
    ::testing::Values(LimitRow {"inAFocus", false, "wait ended: atBreak",
                          "Still typing after 2 min: the effect plays as the break starts"},
        LimitRow {"inABreak", true, "wait ended: play", "Effect plays after waiting 120s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartPauseWait, DictationAloneHoldsTheEffectWithALookEveryFiveSeconds)
{
    rig.startFocus();
    // The first flag says whether the microphone counts as a call, the second that it is used for
    // speech only. This turns on dictating() and leaves microphone() off.
    rig.microphone->report(false, true);
    EXPECT_TRUE(rig.pause->dictating());
    EXPECT_FALSE(rig.pause->microphone());
    EXPECT_THAT(rig.reports, IsEmpty()) << "dictation is no call";
    rig.takeLines();

    const Duration since = rig.now();
    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect waits: typing"));
    // Looks come at 5 s and 10 s. The next is due at 15 s, so the end of the wait at 12 s can come
    // only from the microphone's report.
    rig.advance(s(12));
    EXPECT_THAT(looksAfter(since), ElementsAre(s(5), s(10)));
    EXPECT_THAT(rig.reports, IsEmpty());

    // The end of the dictation is looked at at once.
    rig.microphone->report(false, false);
    EXPECT_THAT(rig.reports, ElementsAre("wait ended: play"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect plays after waiting 12s"));
}

TEST_F(SmartPauseWait, ACameraThatTurnsOnDuringAWaitStartsACallThenSkipsTheEffect)
{
    rig.startFocus();
    rig.idle->type();
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    rig.takeLines();

    // The clock does not move: the report itself ends the wait. The call start has to arrive
    // before the skip.
    rig.camera->report(true);
    EXPECT_THAT(rig.reports, ElementsAre("call started", "wait ended: skip"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("A call started", "Waiting effect skipped: call"));
    EXPECT_TRUE(rig.pause->camera());
    EXPECT_FALSE(rig.pause->effectWaitingSince());
}

TEST_F(SmartPauseWait, ACameraAlreadyOnWhenListeningStartsIsOneCallStart)
{
    // setQuietly() changes the state without a report, so smart pause learns of the camera when it
    // starts the signal.
    rig.camera->setQuietly(true);
    rig.startFocus();
    EXPECT_TRUE(rig.pause->isListening());
    EXPECT_TRUE(rig.pause->camera());
    EXPECT_THAT(rig.reports, ElementsAre("call started"));
    // The call is logged first because a busy camera reports while its start is still under way,
    // before listening is announced.
    EXPECT_THAT(rig.takeLines(), ElementsAre("A call started", "Listening for calls"));

    // The microphone joining the same call, and later timer changes, start nothing.
    rig.microphone->report(true);
    rig.perform(FocusCommand::pause);
    rig.perform(FocusCommand::resume);
    EXPECT_EQ(rig.reports.size(), 1u);

    // A call after the last one ended is a new one.
    rig.camera->report(false);
    // Both devices have to be off: with one still on, the report below would only join the same
    // call.
    rig.microphone->report(false);
    rig.microphone->report(true);
    EXPECT_THAT(rig.reports, ElementsAre("call started", "call started"));
}

TEST_F(SmartPauseWait, DuringACallTheEffectIsSkippedThisRoundWithoutAWait)
{
    rig.startFocus();
    rig.microphone->report(true);
    rig.idle->type();
    rig.takeLines();

    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::skipThisRound);
    EXPECT_FALSE(rig.pause->effectWaitingSince());
    EXPECT_TRUE(rig.pause->skipsEffectForCall());
    EXPECT_THAT(rig.takeLines(),
        ElementsAre("Effect skipped this round: call", "Effect held for the break skipped: call"));

    rig.microphone->report(false);
    rig.takeLines();
    EXPECT_FALSE(rig.pause->skipsEffectForCall());
    EXPECT_THAT(rig.takeLines(), IsEmpty());
    // One read for effectVerdict() and one for each of the two skipsEffectForCall() questions.
    EXPECT_EQ(rig.microphone->refreshes, 3) << "each question reads the microphone again";
}

TEST_F(SmartPauseWait, ANewWaitStartsAfreshAndOnlyItsEndIsReported)
{
    rig.startFocus();
    rig.idle->typedAgo(s(2));
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    rig.advance(ms(500));
    // Half a second in, the key press is placed 2 s back again, so the second wait is due 1.5 s
    // after the first question.
    rig.idle->typedAgo(s(2));
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    rig.takeLines();

    // Runs from 0.5 s to 1.499 s and so passes the 1 s mark, where the first look was due.
    rig.advance(ms(999));
    EXPECT_THAT(rig.reports, IsEmpty()) << "the first wait's look was called off";
    rig.advance(ms(1));
    EXPECT_THAT(rig.reports, ElementsAre("wait ended: play"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("Effect plays after waiting 1s"));
}

TEST_F(SmartPauseWait, ADroppedWaitIsForgottenWithoutAReport)
{
    rig.startFocus();
    rig.idle->type();
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    rig.takeLines();

    rig.pause->dropWaitingEffect();
    EXPECT_THAT(rig.takeLines(), ElementsAre("Waiting effect dropped: the timer moved on"));
    EXPECT_FALSE(rig.pause->effectWaitingSince());
    EXPECT_THAT(rig.pause->waitReasons(), IsEmpty());
    rig.pause->dropWaitingEffect();
    EXPECT_THAT(rig.takeLines(), IsEmpty()) << "nothing waits any more";

    rig.advance(s(300));
    // Had the wait survived the drop, this call would also add "wait ended: skip".
    rig.camera->report(true);
    EXPECT_THAT(rig.reports, ElementsAre("call started"));
}

// The director asks; whatever the question sets off reaches the director only
// after it has its answer.
TEST_F(SmartPauseWait, CallbacksRaisedWhileTheDirectorAsksArriveOnTheNextTurn)
{
    rig.startFocus();
    rig.idle->type();
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    // A meeting app took the microphone; the question's own read finds it.
    rig.microphone->setQuietly(true);
    bool answered = false;
    rig.pause->onCallStarted = [&] {
        EXPECT_TRUE(answered);
        rig.reports.push_back("call started");
    };
    rig.takeLines();

    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::skipThisRound);
    answered = true;
    EXPECT_THAT(rig.reports, IsEmpty());
    // The log is written during the question even though the callbacks are held back. The old wait
    // is closed before the new question logs its own answer.
    EXPECT_THAT(rig.takeLines(),
        ElementsAre("A call started", "Waiting effect skipped: call", "Effect skipped this round: call"));

    rig.turn();
    EXPECT_THAT(rig.reports, ElementsAre("call started", "wait ended: skip"));

    // Outside a question they come at once.
    rig.microphone->report(false);
    // The microphone going off ended the call, so this is a new one, and with no question open its
    // callback runs inside report().
    rig.camera->report(true);
    EXPECT_THAT(rig.reports, ElementsAre("call started", "wait ended: skip", "call started"));
}

TEST_F(SmartPauseWait, TheQuestionForTheBreakDefersItsCallStartToo)
{
    // The timer is idle: nothing listens until the question.
    rig.camera->setQuietly(true);
    rig.takeLines();

    // Asking starts the signals, and the camera found on during that start would otherwise call
    // back in the middle of the question.
    EXPECT_TRUE(rig.pause->skipsEffectForCall());
    EXPECT_THAT(rig.reports, IsEmpty());
    rig.turn();
    EXPECT_THAT(rig.reports, ElementsAre("call started"));
}

TEST_F(SmartPauseWait, ListensWhileTheTimerRunsOrAnEffectWaits)
{
    EXPECT_FALSE(rig.pause->isListening());
    EXPECT_FALSE(rig.camera->isStarted());
    EXPECT_THAT(rig.takeLines(), IsEmpty());

    rig.startFocus();
    EXPECT_TRUE(rig.pause->isListening());
    EXPECT_TRUE(rig.camera->isStarted());
    EXPECT_TRUE(rig.microphone->isStarted());
    EXPECT_THAT(rig.takeLines(), ElementsAre("Listening for calls"));

    rig.camera->report(true);
    rig.microphone->report(false, true);
    // The reset leaves the timer idle and nothing waits, so listening stops. The flags fall
    // although neither device has reported that it is free.
    rig.perform(FocusCommand::reset);
    EXPECT_FALSE(rig.pause->isListening());
    EXPECT_FALSE(rig.pause->camera());
    EXPECT_FALSE(rig.pause->dictating());
    EXPECT_FALSE(rig.camera->isStarted());
    EXPECT_FALSE(rig.microphone->isStarted());
    EXPECT_THAT(rig.takeLines(), ElementsAre("A call started", "Stopped listening for calls"));
    // The call and the dictation ended meanwhile.
    rig.camera->setQuietly(false);
    // With the camera still on, the next start would find a call and the verdict would be a skip
    // instead of a wait.
    rig.microphone->setQuietly(false);

    // A question turns listening on, even with the timer idle...
    rig.idle->type();
    EXPECT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    EXPECT_TRUE(rig.pause->isListening());
    EXPECT_EQ(rig.camera->starts, 2);
    rig.timerRig.timer->tick();
    rig.turn();
    EXPECT_TRUE(rig.pause->isListening()) << "an effect waits";

    // ...until the next look finds the timer idle and nothing waiting.
    rig.advance(s(3));
    EXPECT_THAT(rig.reports, ElementsAre("call started", "wait ended: play"));
    EXPECT_FALSE(rig.pause->isListening());
    EXPECT_EQ(rig.camera->stops, 2);
}

TEST_F(SmartPauseWait, FlagsNotifyOnlyWhenTheyChange)
{
    int camera = 0;
    int listening = 0;
    QObject::connect(rig.pause.get(), &SmartPause::cameraChanged, [&] { ++camera; });
    QObject::connect(rig.pause.get(), &SmartPause::listeningChanged, [&] { ++listening; });
    rig.startFocus();
    rig.camera->report(true);
    // A paused timer keeps the signals listening, so listeningChanged stays at one.
    rig.perform(FocusCommand::pause);
    rig.pause->effectVerdict(false); // listening already
    EXPECT_EQ(camera, 1);
    EXPECT_EQ(listening, 1);
}

TEST_F(SmartPauseWait, NothingArrivesOnceSmartPauseIsGone)
{
    rig.startFocus();
    rig.idle->type();
    ASSERT_EQ(rig.pause->effectVerdict(false), EffectVerdict::wait);
    auto* camera = rig.camera;
    rig.pause.reset();
    EXPECT_FALSE(camera->isStarted());
    // The look was due 3 s after the key press, well within these 10 s, and the reset adds a timer
    // change. Neither may lead to a report once the object is destroyed.
    rig.advance(s(10));
    rig.perform(FocusCommand::reset);
    EXPECT_THAT(rig.reports, IsEmpty());
}

} // namespace
} // namespace quillet
