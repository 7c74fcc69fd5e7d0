/*
 * Drives smart pause through simulated time. A test starts a focus, tells the fake idle source
 * when the last input was, and advances the rig, which lets the scheduled looks at the idle time
 * run. It then reads the engine, the timer events and the log lines to see when the focus was
 * paused, to which instant the absence is dated and what the return did. A setting changed while a
 * focus runs needs a turn() before its effect is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/signals/smart_pause_support.h"

namespace quillet {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
constexpr auto ms = Duration::milliseconds;
constexpr auto s = Duration::seconds;

class SmartPauseAway : public ::testing::Test {
protected:
    const FocusEngine& engine() const { return rig.timerRig.timer->engine(); }
    Preferences& preferences() { return *rig.timerRig.preferences; }

    // The instants after `after`, relative to it, at which the idle time was read.
    std::vector<Duration> readsAfter(Duration after) const
    {
        std::vector<Duration> reads;
        // Readings at the same instant are folded into one, so the result counts looks and not
        // single reads. The comparison is strict, which leaves out a reading made at the starting
        // instant itself.
        for (Duration at : rig.idle->anyInputReads)
            if (after < at && (reads.empty() || reads.back() != at - after))
                reads.push_back(at - after);
        return reads;
    }

    // A focus starts with the user at the keys; after the away limit without
    // input it is paused. Returns the instant of the last input.
    Duration goAway(int focusMinutes = 25)
    {
        // Input right before the start makes the last input and the start of the focus the same
        // instant, so the 180 s below are exactly the three-minute limit.
        rig.idle->move();
        rig.startFocus(focusMinutes);
        const Duration lastInput = rig.now();
        rig.advance(s(180));
        EXPECT_TRUE(engine().isPausedForAway());
        // Forgets the lines and events of the pause, so that a test sees only what follows it.
        rig.takeLines();
        rig.timerEvents.clear();
        return lastInput;
    }

    testing::SmartPauseRig rig;
};

TEST_F(SmartPauseAway, ThreeMinutesWithoutInputPauseTheFocusDatedBackToTheLastInput)
{
    // The 180 s used throughout these tests rest on this default.
    ASSERT_EQ(preferences().awayMinutes(), 3);
    rig.idle->move();
    rig.startFocus();
    rig.advance(s(10));
    // Input ten seconds in restarts the count, so the pause is due 190 s after the start of the
    // focus and not at 180 s.
    rig.idle->click();
    const Duration lastInput = rig.now();
    rig.takeLines();

    rig.advance(ms(179999));
    EXPECT_FALSE(engine().isPausedForAway());
    rig.advance(ms(1));
    EXPECT_TRUE(engine().isPausedForAway());
    // The pause comes three minutes after the last input but is dated back to it.
    EXPECT_EQ(engine().awaySince(), lastInput);
    EXPECT_THAT(rig.timerEvents, Contains("paused(focus)"));
    EXPECT_THAT(rig.takeLines(), ElementsAre("Away: no input for 3m"));
    EXPECT_EQ(rig.video->outputQuestions, 1) << "sound is asked about only at the limit";
    EXPECT_EQ(rig.video->videoQuestions, 0) << "no sound, no question about video";
}

struct LookRow {
    const char* name;
    Duration idleAtStart;
    Duration nextLook;
};

class SmartPauseAwayLooks : public SmartPauseAway, public ::testing::WithParamInterface<LookRow> {};

TEST_P(SmartPauseAwayLooks, TheNextLookComesWhenTheLimitCanFirstBeReached)
{
    const LookRow& row = GetParam();
    rig.idle->inputAgo(row.idleAtStart);
    rig.startFocus();
    const Duration started = rig.now();

    // One millisecond short of the expected look nothing may have been read, which pins the look
    // to its exact instant.
    rig.advance(row.nextLook - ms(1));
    EXPECT_THAT(readsAfter(started), IsEmpty());
    rig.advance(ms(1));
    EXPECT_THAT(readsAfter(started), ElementsAre(row.nextLook));
}

// The wait is the limit less the idle time so far: 180 - 150 leaves 30 s, and 180 - 177.5 leaves
// 2.5 s. With 179.6 s idle only 0.4 s would remain, which is raised to one second.
INSTANTIATE_TEST_SUITE_P(Rows, SmartPauseAwayLooks,
    ::testing::Values(LookRow {"fullLimitLeft", s(0), s(180)}, LookRow {"after150Seconds", s(150), s(30)},
        LookRow {"twoAndAHalfSecondsLeft", ms(177500), ms(2500)},
        LookRow {"neverSoonerThanOneSecond", ms(179600), s(1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartPauseAway, InputWithinOneSecondOfTheAbsenceIsNoReturn)
{
    const Duration began = goAway();
    // Looks come every second while the user is away.
    const Duration pausedAt = rig.now();
    rig.advance(s(3));
    EXPECT_THAT(readsAfter(pausedAt), ElementsAre(s(1), s(2), s(3)));

    // inputAgo takes an age, so subtracting from now places the input 0.9 s after the absence
    // began. Exactly 1 s is still no return, but 1.1 s is.
    rig.idle->inputAgo(rig.now() - (began + ms(900)));
    rig.advance(s(1));
    EXPECT_TRUE(engine().isPausedForAway());

    rig.idle->inputAgo(rig.now() - (began + ms(1000)));
    rig.advance(s(1));
    EXPECT_TRUE(engine().isPausedForAway());
    EXPECT_THAT(rig.timerEvents, IsEmpty());

    rig.idle->inputAgo(rig.now() - (began + ms(1100)));
    rig.advance(s(1));
    ASSERT_FALSE(rig.timerEvents.empty());
    EXPECT_EQ(rig.timerEvents.front(), "resumed(focus)");
}

struct ReturnRow {
    const char* name;
    Duration awayFor; // from the last input to the return
    bool smartPauseOnReturn;
    bool awayCountsAsBreak;
    std::vector<std::string> events;
    const char* line;
};

class SmartPauseReturn : public SmartPauseAway, public ::testing::WithParamInterface<ReturnRow> {};

TEST_P(SmartPauseReturn, ResumesOrCountsTheAbsenceAsTheBreak)
{
    const ReturnRow& row = GetParam();
    preferences().setAwayCountsAsBreak(row.awayCountsAsBreak);
    const Duration began = goAway();
    // Changed only now, because goAway() needs smart pause on to reach the pause.
    preferences().setSmartPause(row.smartPauseOnReturn);
    rig.turn();

    // goAway() has already used 180 s of the absence, so with 360 s only the other 180 are left to
    // pass.
    rig.advance(began + row.awayFor - rig.now());
    EXPECT_TRUE(engine().isPausedForAway()) << "the return is watched whatever the setting";
    rig.idle->move();
    // The return is noticed by the next look, a second later, which is why 360 s away reads as 6m
    // 1s in the log.
    rig.advance(s(1));
    EXPECT_FALSE(engine().isPausedForAway());
    std::vector<std::string> phases;
    for (const auto& event : rig.timerEvents)
        if (event.rfind("sessionRecorded", 0) != 0)
            phases.push_back(event);
    EXPECT_EQ(phases, row.events);
    EXPECT_THAT(rig.takeLines(), Contains(QString::fromLatin1(row.line)));
}

const std::vector<std::string> countedAsBreak {"phaseEnded(focus, away)", "phaseStarted(focus)"};
const std::vector<std::string> resumed {"resumed(focus)"};

// The absence replaces the break only if it is long enough and both settings are on at the return.
// Then the focus ends as away and a new one starts; failing any of the three, the old focus
// resumes.
INSTANTIATE_TEST_SUITE_P(Rows, SmartPauseReturn,
    ::testing::Values(ReturnRow {"bothOnLongEnough", s(360), true, true, countedAsBreak, "Back after 6m 1s"},
        ReturnRow {"shorterThanTheBreak", s(240), true, true, resumed, "Back after 4m 1s"},
        ReturnRow {"smartPauseTurnedOffMeanwhile", s(360), false, true, resumed, "Back after 6m 1s"},
        ReturnRow {"awayIsNoBreak", s(360), true, false, resumed, "Back after 6m 1s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartPauseAway, APlayingVideoKeepsTheUserPresentUntilListeningStops)
{
    rig.video->outputRunning = true;
    rig.video->videoPlaying = true;
    rig.idle->move();
    // An hour long, because the 3 and 30 minutes below would outlast a focus of 25.
    rig.startFocus(60);
    rig.takeLines();

    rig.advance(s(180));
    EXPECT_FALSE(engine().isPausedForAway());
    EXPECT_TRUE(rig.pause->video());
    EXPECT_THAT(rig.takeLines(), ElementsAre("No input, but a video is playing: not away"));
    EXPECT_EQ(rig.video->videoQuestions, 1);

    // From now on every reading counts as busy: the next look comes after
    // the whole limit, and the video is not asked about again.
    const Duration detected = rig.now();
    rig.advance(s(30 * 60));
    EXPECT_FALSE(engine().isPausedForAway());
    EXPECT_EQ(rig.video->videoQuestions, 1);
    // A reading that counts as busy leaves the whole limit, so the first look after the video was
    // found comes 180 s later.
    const auto reads = readsAfter(detected);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front(), s(180));

    // Listening stops with the timer; the next focus starts without the video.
    rig.perform(FocusCommand::reset);
    EXPECT_FALSE(rig.pause->video());
}

struct SoundRow {
    const char* name;
    bool outputRunning;
    bool videoPlaying;
    int videoQuestions;
};

class SmartPauseSound : public SmartPauseAway, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(SmartPauseSound, WithoutSoundAndADisplayHoldTogetherTheUserIsAway)
{
    const SoundRow& row = GetParam();
    rig.video->outputRunning = row.outputRunning;
    rig.video->videoPlaying = row.videoPlaying;
    goAway();
    EXPECT_FALSE(rig.pause->video());
    // Sound is asked about first. With sound running the video question follows once; in silence
    // it is never put, even though a display is held.
    EXPECT_EQ(rig.video->videoQuestions, row.videoQuestions);
}

INSTANTIATE_TEST_SUITE_P(Rows, SmartPauseSound,
    ::testing::Values(SoundRow {"soundWithoutVideo", true, false, 1}, SoundRow {"displayHeldInSilence", false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmartPauseAway, ACallKeepsTheUserPresentAndTheAbsenceStartsWhenItEnds)
{
    rig.idle->move();
    rig.startFocus();
    rig.camera->report(true);
    rig.advance(s(10 * 60));
    EXPECT_FALSE(engine().isPausedForAway());

    rig.camera->report(false);
    // The last input is ten minutes old by now, but the call counted as presence. The three
    // minutes therefore start here, and the absence is dated to this instant.
    const Duration callEnded = rig.now();
    rig.advance(ms(179999));
    EXPECT_FALSE(engine().isPausedForAway());
    rig.advance(ms(1));
    EXPECT_TRUE(engine().isPausedForAway());
    EXPECT_EQ(engine().awaySince(), callEnded);
}

TEST_F(SmartPauseAway, AnAbsenceIsNeverDatedBeforeTheFocusItPauses)
{
    // The user left during a break that then ran out into a new focus.
    rig.timerRig.timer->applyPlan(TimerController::makeFocusPlan({25, 10, 15, true}, std::nullopt));
    rig.timerRig.timer->perform(FocusCommand::start);
    // Skipping the focus begins the ten-minute break. The last input is made at its start, so the
    // user has been idle for all of it when the next focus begins.
    rig.perform(FocusCommand::skip);
    rig.idle->move();
    rig.advance(s(10 * 60));
    // The tick lets the timer notice that the break is over and start the focus; the turn then
    // lets smart pause react to it.
    rig.timerRig.timer->tick();
    rig.turn();
    const Duration focusStart = rig.now();
    ASSERT_EQ(engine().phase(), FocusPhase::focus);

    EXPECT_TRUE(engine().isPausedForAway());
    // The later of the last input and the start of the focus is taken. The log line still tells
    // the full ten minutes without input.
    EXPECT_EQ(engine().awaySince(), focusStart);
    // The timer's listeners hear of the focus before they hear of its pause.
    ASSERT_GE(rig.timerEvents.size(), 2u);
    EXPECT_EQ(rig.timerEvents[rig.timerEvents.size() - 2], "phaseStarted(focus)");
    EXPECT_EQ(rig.timerEvents.back(), "paused(focus)");
    EXPECT_THAT(rig.takeLines(), Contains(QStringLiteral("Away: no input for 10m")));

    // Back two minutes later: shorter than a break, so the focus resumes.
    rig.timerEvents.clear();
    // The absence counts from the start of the focus, so 120 s and the one-second look give 2m 1s,
    // well below the ten-minute break.
    rig.advance(s(120));
    rig.idle->move();
    rig.advance(s(1));
    EXPECT_THAT(rig.timerEvents, ElementsAre("resumed(focus)"));
    EXPECT_THAT(rig.takeLines(), Contains(QStringLiteral("Back after 2m 1s")));
}

TEST_F(SmartPauseAway, NoAbsenceIsLookedForWithSmartPauseOffOrOutsideARunningFocus)
{
    preferences().setSmartPause(false);
    rig.startFocus();
    Duration since = rig.now();
    rig.advance(s(600));
    EXPECT_FALSE(engine().isPausedForAway());
    EXPECT_THAT(readsAfter(since), IsEmpty()) << "no look is scheduled";

    // Turning it on looks at once.
    preferences().setSmartPause(true);
    rig.turn();
    // Ten minutes have already passed without input, so the limit is exceeded at the first look.
    EXPECT_TRUE(engine().isPausedForAway());

    rig.idle->move();
    rig.advance(s(1));
    ASSERT_FALSE(engine().isPausedForAway());
    // A focus paused by hand is not running, so the looks stop although smart pause is on.
    rig.perform(FocusCommand::pause);
    since = rig.now();
    rig.advance(s(600));
    EXPECT_FALSE(engine().isPausedForAway());
    EXPECT_THAT(readsAfter(since), IsEmpty());
}

TEST_F(SmartPauseAway, AfterARelaunchTheAbsenceStartsAtTheLastInput)
{
    const Duration began = goAway();
    rig.advance(s(60));
    rig.relaunch();
    rig.advance(s(5));
    EXPECT_TRUE(engine().isPausedForAway()) << "the old input is no return";

    rig.idle->move();
    rig.advance(s(1));
    EXPECT_THAT(rig.timerEvents, ElementsAre("resumed(focus)"));
    // The instant of the last input survives the relaunch: 180 s to the pause, 60 before the
    // relaunch, 5 after it and 1 for the look make 246 s, or 4m 6s.
    EXPECT_EQ(rig.now() - began, s(246));
    EXPECT_THAT(rig.takeLines(), Contains(QStringLiteral("Back after 4m 6s")));
}

TEST_F(SmartPauseAway, AShorterLimitTakesEffectAtOnce)
{
    rig.idle->move();
    rig.startFocus();
    rig.advance(s(90));
    preferences().setAwayMinutes(1);
    // 90 s idle already exceeds the new limit of 60 s, so the pause must not wait for the look
    // that was due at 180 s. The line gives the real idle time, not the limit.
    rig.turn();
    EXPECT_TRUE(engine().isPausedForAway());
    EXPECT_THAT(rig.takeLines(), Contains(QStringLiteral("Away: no input for 1m 30s")));
}

} // namespace
} // namespace quillet
