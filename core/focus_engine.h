// The timer's state machine: a plain value with no threads, timers or files.
// It changes only when its owner calls it, and answers every call with the
// events that happened, in order.
#pragma once

#include <optional>

#include "core/duration.h"
#include "core/expected.h"
#include "core/focus_clock.h"
#include "core/focus_command.h"
#include "core/focus_event.h"
#include "core/focus_phase.h"
#include "core/focus_plan.h"
#include "core/timer_snapshot.h"

namespace quillet {

class FocusEngine {
public:
    static constexpr Duration kLastMinuteMark = Duration::seconds(60);
    static constexpr Duration kChimeMark = Duration::seconds(5);
    static constexpr Duration kMissedAfter = Duration::seconds(300);
    static constexpr Duration kShortestRepeatingPhase = Duration::seconds(1);

    // Idle; a snapshot that fails validation leaves the engine idle.
    FocusEngine(FocusClockPtr clock, FocusPlan plan, const std::optional<TimerSnapshot>& restoring = std::nullopt);

    // A refused command changes nothing.
    Expected<FocusEvents, RejectedCommand> handle(FocusCommand command);
    FocusEvents advance();
    bool accepts(FocusCommand command) const;

    // Absence and sleep.
    FocusEvents wentAway(Duration at);
    FocusEvents cameBack(bool countsAsBreak);
    FocusEvents slept(Duration duration);

    TimerSnapshot snapshot() const;

    const FocusClockPtr& clock() const { return clock_; }
    const FocusPlan& plan() const { return plan_; }
    // The running phase keeps its length; new lengths apply from the next start.
    void setPlan(FocusPlan plan) { plan_ = std::move(plan); }

    FocusPhase phase() const { return phase_; }
    int round() const { return round_; }
    bool isDone() const { return isDone_; }
    std::optional<PauseReason> pauseReason() const { return pauseReason_; }
    std::optional<Duration> awaySince() const { return awaySince_; }
    bool lastMinuteSent() const { return lastMinuteSent_; }
    bool effectLeadSent() const { return effectLeadSent_; }
    bool chimeSent() const { return chimeSent_; }

    bool isRunning() const;
    bool isPaused() const;
    bool isPausedForAway() const;
    bool isFocusRunning() const;
    Duration phaseLength() const;
    Duration elapsed() const;
    Duration remaining() const;
    double progress() const;
    std::optional<Duration> phaseEnd() const;
    std::optional<WallDate> endDate() const;
    Duration nextBreakLength() const;
    std::optional<Duration> nextDeadline() const;
    // Wall-clock date of an engine instant; reads the clock.
    WallDate date(Duration at) const;

private:
    struct Timing {
        Duration length;
        Duration anchor;
        std::optional<Duration> pausedElapsed;
    };
    struct FocusRound {
        Duration startedAt;
        Duration goal;
    };

    void restore(const TimerSnapshot& snapshot);
    FocusEvents apply(FocusCommand command);
    FocusEvents endAtDeadline(Duration end, Duration now);
    FocusEvents nextPhase(Duration now);
    FocusEvents startFocus(Duration now);
    FocusEvents startPhase(FocusPhase phase, Duration now);
    FocusEvents endPhase(PhaseEnding ending, Duration at);
    void hold();
    void goIdle();
    // The break a focus of the current round leads to, ignoring repeatsForever.
    FocusPhase breakAfterFocus() const;
    // The plan's length of a phase, at least a second when the plan repeats forever.
    Duration phaseLengthFor(FocusPhase phase) const;
    static void append(FocusEvents& to, FocusEvents&& more);

    FocusClockPtr clock_;
    FocusPlan plan_;
    FocusPhase phase_ = FocusPhase::idle;
    int round_ = 0;
    bool isDone_ = false;
    std::optional<PauseReason> pauseReason_;
    std::optional<Duration> awaySince_;
    std::optional<Timing> timing_;
    std::optional<FocusRound> focusRound_;
    bool lastMinuteSent_ = false;
    bool effectLeadSent_ = false;
    bool chimeSent_ = false;
};

} // namespace quillet
