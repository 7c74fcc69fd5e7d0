/*
 * Checks the intro's shared state on its own, with times passed in as plain durations, so no clock
 * or schedule is needed. A signal spy counts the change notices, because a write that changes
 * nothing must stay silent. The restart tests place a beat relative to now, restart it and read
 * back where in the 6 s loop it stands.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "intro/intro_state.h"

namespace quillet {
namespace {

using BeatRun = IntroBeats::Run;

Duration at(double seconds) { return Duration::fromSeconds(seconds); }

TEST(IntroState, EscRestartLeavesMissingOrEndingLoopsAlone)
{
    IntroState state(IntroStep::carryOn, true);
    QSignalSpy spy(&state, &IntroState::changed);
    state.startEscBeat(at(10));
    EXPECT_EQ(state.escBeat(), std::nullopt);
    // A run with an end set is winding down; a restart must not bring it back to life.
    const BeatRun ending {at(0), at(20)};
    state.setEscBeat(ending);
    spy.clear();
    state.startEscBeat(at(10));
    EXPECT_EQ(state.escBeat(), ending);
    state.startKeysBeat(at(10));
    EXPECT_EQ(spy.count(), 0);
}

TEST(IntroState, EscRestartPlacesTheKeyJustBeforeOrInsideItsPress)
{
    struct Row {
        double position; // percent of the loop at the press
        double startsBefore;
        int notified; // on the falling edge the loop already stands right
    };
    // At 10 % the loop jumps to 3.6 s, which is 60 %, and at 75 % back to 4.14 s, which is 69 %.
    // At 65 % it already stands at 3.9 s and is left as it is, without a notice.
    const Row rows[] = {{10, 3.6, 1}, {75, 4.14, 1}, {65, 3.9, 0}};
    for (const Row& row : rows) {
        IntroState state(IntroStep::carryOn, true);
        const Duration now = at(100);
        state.setEscBeat(BeatRun {now - at(row.position / 100 * 6), std::nullopt});
        // Made after the starting beat is set, so that write isn't counted.
        QSignalSpy spy(&state, &IntroState::changed);
        state.startEscBeat(now);
        ASSERT_TRUE(state.escBeat());
        EXPECT_NEAR((now - state.escBeat()->start).toSeconds(), row.startsBefore, 1e-9) << row.position;
        EXPECT_EQ(state.escBeat()->end, std::nullopt);
        EXPECT_EQ(spy.count(), row.notified) << row.position;
    }
}

TEST(IntroState, KeysRestartKeepsTheGlow)
{
    IntroState state(IntroStep::playKeys, true);
    const Duration now = at(30);
    // 56 % of 6 s puts the start 3.36 s before now, and the restart must leave that position as it
    // is.
    state.setKeysBeat(BeatRun {now - at(0.56 * 6), std::nullopt});
    state.startKeysBeat(now);
    ASSERT_TRUE(state.keysBeat());
    EXPECT_NEAR(IntroBeats::loopPosition(*state.keysBeat(), now), 56, 1e-6);
}

TEST(IntroState, EqualWritesNotifyNobody)
{
    IntroState state(IntroStep::breakTimer, false);
    QSignalSpy spy(&state, &IntroState::changed);
    state.setStep(IntroStep::breakTimer);
    state.setOpenAtLogin(false);
    state.setPageFaded(false);
    state.setEffectUp(std::nullopt);
    state.setEscBeat(std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    state.setStep(IntroStep::carryOn);
    state.setEscBeat(BeatRun {at(1), std::nullopt});
    state.setEscBeat(BeatRun {at(1), std::nullopt});
    // One notice for the step and one for the first beat; the equal second beat adds none.
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
} // namespace quillet
