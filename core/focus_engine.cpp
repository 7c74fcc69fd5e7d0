/*
 * Runs the focus and break cycle as a state machine that owns no timer: the caller asks
 * nextDeadline() when to wake up and then calls advance(), which reports what has come due.
 * handle() applies a command between two such passes. A phase is timed by an anchor instant and a
 * length; a frozen elapsed time means it is paused, or held at its end when isDone_ is set.
 * Endings go through endPhase(), which must be followed by a new phase, hold() or goIdle().
 * Snapshots store wall-clock dates in place of instants.
 */
#include "core/focus_engine.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// 100 years of 365 days: stored seconds and date differences are kept inside
// this so that a corrupt or very old file cannot overflow an instant.
constexpr double kLongestStoredSpan = 3153600000.0;

// Stored seconds to a duration: not finite gives zero, the rest is clamped.
Duration storedSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return Duration::zero();
    return Duration::fromSeconds(std::clamp(seconds, -kLongestStoredSpan, kLongestStoredSpan));
}

int nextRound(int round, const FocusPlan& plan)
{
    // With four rounds the count goes 1, 2, 3, 4 and back to 1; a repeating plan stays at 1.
    if (plan.repeatsForever)
        return 1;
    return round >= plan.roundsPerLongBreak ? 1 : round + 1;
}

} // namespace

FocusEngine::FocusEngine(FocusClockPtr clock, FocusPlan plan, const std::optional<TimerSnapshot>& restoring)
    : clock_(std::move(clock))
    , plan_(std::move(plan))
{
    // Done in the body because restoring reads both the clock and the plan. It reports no events:
    // a phase that ran out in the meantime is ended by the next advance().
    if (restoring)
        restore(*restoring);
}

// MARK: Commands

Expected<FocusEvents, RejectedCommand> FocusEngine::handle(FocusCommand command)
{
    // The work is done on a copy, so a refused command changes nothing. Deadlines the copy passed
    // are not lost either, as the next advance() on the engine meets them again.
    FocusEngine copy = *this;
    // Overdue deadlines come first, so that the command is judged against the phase that holds now
    // and not one that has already run out.
    FocusEvents events = copy.advance();
    if (!copy.accepts(command))
        return unexpected(RejectedCommand {command, copy.phase_, copy.isPaused()});
    append(events, copy.apply(command));
    // A phase just started or resumed may already be past a mark, for example when it is no longer
    // than the last-minute mark.
    append(events, copy.advance());
    *this = std::move(copy);
    return events;
}

bool FocusEngine::accepts(FocusCommand command) const
{
    switch (command) {
    case FocusCommand::start:
        // A held phase is not idle, so it is allowed separately; start then moves on to the next
        // phase.
        return phase_ == FocusPhase::idle || isDone_;
    case FocusCommand::pause:
        return isRunning();
    case FocusCommand::resume:
        return isPaused();
    case FocusCommand::skip:
    case FocusCommand::restart:
    case FocusCommand::reset:
        return phase_ != FocusPhase::idle;
    }
    return false;
}

FocusEvents FocusEngine::apply(FocusCommand command)
{
    const Duration now = clock_->now();
    FocusEvents events;
    switch (command) {
    case FocusCommand::start:
        if (isDone_) {
            append(events, nextPhase(now));
        } else {
            round_ = 1;
            append(events, startFocus(now));
        }
        break;
    case FocusCommand::pause:
        if (timing_) {
            // Setting this is what pauses the phase. The last-minute flag is left alone, so a
            // pause by the user does not bring that report twice.
            timing_->pausedElapsed = (now - timing_->anchor).clamped(Duration::zero(), timing_->length);
            // So that the effect lead and the chime are reported again after a resume.
            effectLeadSent_ = false;
            chimeSent_ = false;
            pauseReason_ = PauseReason::user;
            events.push_back(FocusEvent::paused(phase_));
        }
        break;
    case FocusCommand::resume:
        if (timing_ && timing_->pausedElapsed) {
            // Moves the anchor so that the pause does not count: with 10 minutes counted it now
            // lies 10 minutes back. The start kept in focusRound_ stays where it was.
            timing_->anchor = now - *timing_->pausedElapsed;
            timing_->pausedElapsed.reset();
            pauseReason_.reset();
            awaySince_.reset();
            events.push_back(FocusEvent::resumed(phase_));
        }
        break;
    case FocusCommand::skip:
        // A held phase reported its end when its deadline passed; ending it again would report it
        // twice. Restart and reset check the same.
        if (!isDone_)
            append(events, endPhase(PhaseEnding::skipped, now));
        append(events, nextPhase(now));
        break;
    case FocusCommand::restart:
        if (!isDone_)
            append(events, endPhase(PhaseEnding::restarted, now));
        // The round number stays as it is; only a focus needs a fresh session to record.
        if (phase_ == FocusPhase::focus)
            append(events, startFocus(now));
        else
            append(events, startPhase(phase_, now));
        break;
    case FocusCommand::reset:
        if (!isDone_)
            append(events, endPhase(PhaseEnding::stopped, now));
        // Must come after endPhase(), which still reads the phase, round and timing cleared here.
        goIdle();
        break;
    }
    return events;
}

// MARK: Deadlines

FocusEvents FocusEngine::advance()
{
    const Duration now = clock_->now();
    FocusEvents events;
    // Each pass either ends the phase or stops; only a phase of zero length
    // can be over as soon as it starts, and such a chain ends at idle or held.
    while (isRunning()) {
        const Duration end = timing_->anchor + timing_->length;
        if (now >= end) {
            // A wake-up that comes late but within the tolerance still reports the focus ending,
            // ahead of the goal. A missed deadline leaves it out.
            if (phase_ == FocusPhase::focus && !effectLeadSent_ && now - end <= kMissedAfter) {
                effectLeadSent_ = true;
                events.push_back(FocusEvent::focusEnding());
            }
            append(events, endAtDeadline(end, now));
            continue;
        }
        if (phase_ != FocusPhase::idle && !lastMinuteSent_ && now >= end - kLastMinuteMark) {
            lastMinuteSent_ = true;
            events.push_back(FocusEvent::lastMinute(phase_));
        }
        if (phase_ == FocusPhase::focus && !effectLeadSent_ && now >= end - plan_.lead) {
            effectLeadSent_ = true;
            events.push_back(FocusEvent::focusEnding());
        }
        if (phase_ == FocusPhase::focus && !chimeSent_ && now >= end - kChimeMark) {
            chimeSent_ = true;
            events.push_back(FocusEvent::focusChime());
        }
        break;
    }
    return events;
}

FocusEvents FocusEngine::endAtDeadline(Duration end, Duration now)
{
    // Later than the tolerance means nobody was served at the deadline, for instance after a long
    // sleep. The ended phase is dated at its deadline, but a following one starts from now, so the
    // delay is not taken off its length.
    const bool missed = now - end > kMissedAfter;
    FocusEvents events;
    switch (phase_) {
    case FocusPhase::focus:
        if (missed) {
            append(events, endPhase(PhaseEnding::missed, end));
            // A missed focus puts an ordinary plan to idle, while a repeating one begins again at
            // once.
            if (plan_.repeatsForever) {
                round_ = 1;
                append(events, startFocus(now));
            } else {
                goIdle();
            }
            break;
        }
        events.push_back(FocusEvent::goalReached());
        append(events, endPhase(PhaseEnding::completed, end));
        // A repeating plan goes straight to the short break, whatever the settings for automatic
        // starts and holding say.
        if (plan_.repeatsForever)
            append(events, startPhase(FocusPhase::shortBreak, now));
        else if (!plan_.autoStartNext || plan_.holdsBreakAfterFocus)
            hold();
        else
            append(events, startPhase(breakAfterFocus(), now));
        break;
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: {
        const FocusPhase ended = phase_;
        append(events, endPhase(missed ? PhaseEnding::missed : PhaseEnding::completed, end));
        if (plan_.repeatsForever) {
            round_ = 1;
            append(events, startFocus(now));
        } else if (missed) {
            // The order of these tests matters: a missed break goes idle even when the plan would
            // hold, and a long break closes the cycle only when phases start by themselves. If it
            // is held instead, start goes on with round 1.
            goIdle();
        } else if (!plan_.autoStartNext) {
            hold();
        } else if (ended == FocusPhase::longBreak) {
            goIdle();
        } else {
            round_ = nextRound(round_, plan_);
            append(events, startFocus(now));
        }
        break;
    }
    case FocusPhase::idle:
        // Without timing isRunning() is false, which ends the loop in advance().
        timing_.reset();
        break;
    }
    return events;
}

std::optional<Duration> FocusEngine::nextDeadline() const
{
    // Paused, held and idle have nothing to wait for.
    if (!isRunning())
        return std::nullopt;
    const Duration end = timing_->anchor + timing_->length;
    // The earliest mark still to report; with a lead of at most a minute this
    // is the last-minute mark first, then the lead, the chime and the end.
    Duration next = end;
    if (!lastMinuteSent_)
        next = std::min(next, end - kLastMinuteMark);
    if (phase_ == FocusPhase::focus) {
        if (!effectLeadSent_)
            next = std::min(next, end - plan_.lead);
        if (!chimeSent_)
            next = std::min(next, end - kChimeMark);
    }
    // May already lie in the past if a mark is due and advance() has not run yet.
    return next;
}

// MARK: Phases

FocusEvents FocusEngine::nextPhase(Duration now)
{
    // The round is not raised on leaving a focus, so the break still belongs to it. It moves on
    // when the break is left: after round 4 of 4 comes the long break, then round 1.
    if (phase_ == FocusPhase::focus)
        return startPhase(plan_.repeatsForever ? FocusPhase::shortBreak : breakAfterFocus(), now);
    round_ = nextRound(round_, plan_);
    return startFocus(now);
}

FocusEvents FocusEngine::startFocus(Duration now)
{
    const Duration length = phaseLengthFor(FocusPhase::focus);
    phase_ = FocusPhase::focus;
    timing_ = Timing {length, now, std::nullopt};
    // Kept apart from the timing because resuming shifts the anchor, while the record needs the
    // real start.
    focusRound_ = FocusRound {now, length};
    isDone_ = false;
    pauseReason_.reset();
    awaySince_.reset();
    lastMinuteSent_ = false;
    effectLeadSent_ = false;
    chimeSent_ = false;
    return {FocusEvent::phaseStarted(FocusPhase::focus)};
}

FocusEvents FocusEngine::startPhase(FocusPhase phase, Duration now)
{
    const Duration length = phaseLengthFor(phase);
    phase_ = phase;
    timing_ = Timing {length, now, std::nullopt};
    // Meant for breaks: a focus started here would have no session to record and would keep old
    // lead and chime flags, which only startFocus() clears.
    focusRound_.reset();
    lastMinuteSent_ = false;
    isDone_ = false;
    pauseReason_.reset();
    awaySince_.reset();
    return {FocusEvent::phaseStarted(phase)};
}

FocusEvents FocusEngine::endPhase(PhaseEnding ending, Duration at)
{
    // Phase and timing are left in place. If the caller did not replace or freeze them, advance()
    // would meet the same deadline again without end.
    FocusEvents events {FocusEvent::phaseEnded(phase_, ending)};
    if (phase_ == FocusPhase::focus && focusRound_ && timing_) {
        // Pauses are already excluded, by the frozen value or by the shifted anchor. A 25-minute
        // focus that ends at its deadline counts 25 minutes however long it was interrupted.
        const Duration counted = timing_->pausedElapsed ? *timing_->pausedElapsed : at - timing_->anchor;
        SessionRecord record;
        record.round = round_;
        record.startedAt = date(focusRound_->startedAt);
        record.endedAt = date(at);
        record.goal = focusRound_->goal;
        record.focused = counted.clamped(Duration::zero(), timing_->length);
        record.ending = ending;
        events.push_back(FocusEvent::sessionRecorded(std::move(record)));
    }
    focusRound_.reset();
    return events;
}

void FocusEngine::hold()
{
    if (timing_)
        timing_->pausedElapsed = timing_->length;
    focusRound_.reset();
    isDone_ = true;
    pauseReason_.reset();
    awaySince_.reset();
}

void FocusEngine::goIdle()
{
    phase_ = FocusPhase::idle;
    // Round 0 occurs only at idle; running, paused and held phases count from 1.
    round_ = 0;
    timing_.reset();
    focusRound_.reset();
    lastMinuteSent_ = false;
    isDone_ = false;
    pauseReason_.reset();
    awaySince_.reset();
}

FocusPhase FocusEngine::breakAfterFocus() const
{
    // With four rounds, 1 to 3 earn a short break and 4 the long one. The comparison also holds
    // for a round beyond the plan's count.
    return round_ >= plan_.roundsPerLongBreak ? FocusPhase::longBreak : FocusPhase::shortBreak;
}

Duration FocusEngine::phaseLengthFor(FocusPhase phase) const
{
    Duration length;
    switch (phase) {
    case FocusPhase::focus:
        length = plan_.focusLength();
        break;
    case FocusPhase::longBreak:
        length = plan_.longBreakLength();
        break;
    case FocusPhase::shortBreak:
    case FocusPhase::idle:
        length = plan_.shortBreakLength();
        break;
    }
    // A phase of zero would end as it starts, over and over.
    if (plan_.repeatsForever)
        length = std::max(length, kShortestRepeatingPhase);
    return length;
}

void FocusEngine::append(FocusEvents& to, FocusEvents&& more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// MARK: Absence and sleep

FocusEvents FocusEngine::wentAway(Duration at)
{
    // Deadlines up to now are settled first, even if the user left before them, so the pause may
    // fall on a phase that has only just begun.
    FocusEvents events = advance();
    if (!isFocusRunning())
        return events;
    const Duration now = clock_->now();
    // Never before the moment the focus began counting: the absence would
    // otherwise end the round before it started.
    const Duration awayAt = std::max(std::min(now, at), timing_->anchor);
    // The time since the user left is given back: gone after 5 minutes and noticed after 8, the
    // focus freezes at 5.
    timing_->pausedElapsed = (awayAt - timing_->anchor).clamped(Duration::zero(), timing_->length);
    pauseReason_ = PauseReason::away;
    awaySince_ = awayAt;
    // Marks still ahead are reported again once the user is back.
    const Duration left = timing_->length - *timing_->pausedElapsed;
    if (left > kLastMinuteMark)
        lastMinuteSent_ = false;
    if (left > plan_.lead)
        effectLeadSent_ = false;
    if (left > kChimeMark)
        chimeSent_ = false;
    events.push_back(FocusEvent::paused(FocusPhase::focus));
    return events;
}

FocusEvents FocusEngine::cameBack(bool countsAsBreak)
{
    FocusEvents events = advance();
    // A pause made by the user is not lifted by coming back.
    if (!isPausedForAway() || !awaySince_)
        return events;
    const Duration now = clock_->now();
    // The plain plan lengths: the engine's one-second floor is for running phases.
    const Duration breakLength =
        round_ < plan_.roundsPerLongBreak ? plan_.shortBreakLength() : plan_.longBreakLength();
    const Duration awayAt = *awaySince_;
    // With a five-minute break due, seven minutes away close the round and start the next focus,
    // while three resume the old one.
    if (countsAsBreak && now - awayAt >= breakLength) {
        pauseReason_.reset();
        awaySince_.reset();
        // Dated at the departure, and done before the round moves on because the record takes the
        // current number.
        append(events, endPhase(PhaseEnding::away, awayAt));
        round_ = nextRound(round_, plan_);
        append(events, startFocus(now));
        return events;
    }
    timing_->anchor = now - *timing_->pausedElapsed;
    timing_->pausedElapsed.reset();
    pauseReason_.reset();
    awaySince_.reset();
    events.push_back(FocusEvent::resumed(phase_));
    return events;
}

FocusEvents FocusEngine::slept(Duration duration)
{
    if (!plan_.repeatsForever || !isRunning())
        return {};
    // The second test matters when the plan's short break is zero, where a sleep of no length
    // would otherwise restart the round.
    if (duration < plan_.shortBreakLength() || duration <= Duration::zero())
        return {};
    const Duration now = clock_->now();
    // Ends whatever was running, break or focus, at the moment sleep began. Only a focus leaves a
    // record, and its counted time is clamped to zero if it started later than that.
    FocusEvents events = endPhase(PhaseEnding::away, now - duration);
    round_ = 1;
    append(events, startFocus(now));
    return events;
}

// MARK: Snapshot

TimerSnapshot FocusEngine::snapshot() const
{
    TimerSnapshot s;
    s.savedAt = clock_->date();
    // Idle is saved as the date alone, with the other fields at their defaults.
    if (!timing_ || phase_ == FocusPhase::idle)
        return s;
    s.phase = phase_;
    s.round = round_;
    const bool paused = isPaused();
    s.status = isDone_ ? TimerSnapshot::Status::done
        : paused       ? TimerSnapshot::Status::paused
                       : TimerSnapshot::Status::running;
    s.length = timing_->length.toSeconds();
    // A running phase stores its wall-clock end, a paused one its elapsed time, and a held one
    // neither, as it is over by definition.
    if (isRunning())
        s.endsAt = date(timing_->anchor + timing_->length);
    if (paused)
        s.pausedElapsed = timing_->pausedElapsed->toSeconds();
    if (focusRound_) {
        s.focusStartedAt = date(focusRound_->startedAt);
        s.focusGoal = focusRound_->goal.toSeconds();
    }
    s.lastMinuteSent = lastMinuteSent_;
    if (phase_ == FocusPhase::focus && !isDone_)
        s.effectLeadSent = effectLeadSent_;
    if (paused) {
        s.pauseReason = pauseReason_;
        if (awaySince_)
            s.awaySince = date(*awaySince_);
    }
    return s;
}

void FocusEngine::restore(const TimerSnapshot& s)
{
    // Reading the file already reported why a snapshot is refused.
    if (s.validate())
        return;
    if (s.phase == FocusPhase::idle || !s.status || !s.length)
        return;
    const Duration now = clock_->now();
    const WallDate today = clock_->date();
    // Instants count from the clock's own start and mean nothing in another run, so stored dates
    // are turned into offsets from today; a past date gives a negative one.
    const auto since = [&](WallDate stored) { return storedSeconds(stored.secondsSince(today)); };

    const Duration length = storedSeconds(*s.length);
    Timing timing {length, now, std::nullopt};
    switch (*s.status) {
    case TimerSnapshot::Status::running:
        // The end keeps its wall-clock time; a phase never starts in the future.
        timing.anchor = std::min(now, now + (s.endsAt ? since(*s.endsAt) : Duration::zero()) - length);
        break;
    case TimerSnapshot::Status::paused: {
        // Kept within the length, so a damaged value cannot give a negative remainder.
        const Duration frozen = storedSeconds(s.pausedElapsed.value_or(0.0)).clamped(Duration::zero(), length);
        timing.anchor = now - frozen;
        timing.pausedElapsed = frozen;
        pauseReason_ = s.pauseReason.value_or(PauseReason::user);
        // Without a stored date the absence counts from now, and a date in the future is pulled
        // back to now.
        if (pauseReason_ == PauseReason::away)
            awaySince_ = s.awaySince ? std::min(now, now + since(*s.awaySince)) : now;
        break;
    }
    case TimerSnapshot::Status::done:
        timing.anchor = now - length;
        timing.pausedElapsed = length;
        isDone_ = true;
        break;
    }
    timing_ = timing;
    phase_ = s.phase;
    // A saved round 6 under a plan of four becomes 4. The inner maximum keeps the upper bound at 1
    // or more, as std::clamp is undefined when the bounds cross.
    round_ = std::clamp(s.round, 1, std::max(1, plan_.roundsPerLongBreak));
    if (phase_ == FocusPhase::focus && !isDone_) {
        focusRound_ = FocusRound {
            s.focusStartedAt ? now + since(*s.focusStartedAt) : timing.anchor,
            s.focusGoal ? storedSeconds(*s.focusGoal) : length,
        };
    }
    lastMinuteSent_ = s.lastMinuteSent;
    effectLeadSent_ = s.effectLeadSent.value_or(false);
    // Not part of the snapshot, so a focus restored past the chime mark reports it again.
    chimeSent_ = false;
}

// MARK: Views

bool FocusEngine::isRunning() const
{
    // False for a held phase too, because hold() freezes its elapsed time.
    return timing_ && !timing_->pausedElapsed;
}

bool FocusEngine::isPaused() const
{
    return timing_ && timing_->pausedElapsed && !isDone_;
}

bool FocusEngine::isPausedForAway() const
{
    return isPaused() && pauseReason_ == PauseReason::away;
}

bool FocusEngine::isFocusRunning() const
{
    return isRunning() && phase_ == FocusPhase::focus;
}

Duration FocusEngine::phaseLength() const
{
    return timing_ ? timing_->length : Duration::zero();
}

Duration FocusEngine::elapsed() const
{
    if (!timing_)
        return Duration::zero();
    const Duration counted = timing_->pausedElapsed ? *timing_->pausedElapsed : clock_->now() - timing_->anchor;
    // Clamped because the clock can be past the end before advance() has run.
    return counted.clamped(Duration::zero(), timing_->length);
}

Duration FocusEngine::remaining() const
{
    return phaseLength() - elapsed();
}

double FocusEngine::progress() const
{
    const Duration length = phaseLength();
    // A phase of zero length, or none, gives 0 instead of a division by zero.
    return length > Duration::zero() ? elapsed() / length : 0.0;
}

std::optional<Duration> FocusEngine::phaseEnd() const
{
    if (!isRunning())
        return std::nullopt;
    return timing_->anchor + timing_->length;
}

std::optional<WallDate> FocusEngine::endDate() const
{
    if (!isRunning())
        return std::nullopt;
    const Duration now = clock_->now();
    // Worked out from the present date on each call, so it follows a change of the wall clock.
    return clock_->date() + (timing_->anchor + timing_->length - now);
}

Duration FocusEngine::nextBreakLength() const
{
    if (isBreak(phase_))
        return phaseLength();
    // Idle has round 0 and so normally announces a short break.
    const FocusPhase next = plan_.repeatsForever || round_ < plan_.roundsPerLongBreak ? FocusPhase::shortBreak
                                                                                       : FocusPhase::longBreak;
    return phaseLengthFor(next);
}

WallDate FocusEngine::date(Duration at) const
{
    const Duration now = clock_->now();
    // The distance to now carries an instant over to the calendar, so a wall clock that was
    // changed also shifts the dates of earlier instants.
    return clock_->date() + (at - now);
}

} // namespace quillet
