/*
 * Turns one reading of the focus engine and the day's round counts into the values the timer's
 * surfaces draw. The constructor copies phase, round and plan first, and the later steps that pick
 * time, bars, tone, look and titles build on those fields, so their order matters. Most choices
 * test idle, then done, then running or paused, while the reminder mode drops the bars and the
 * skip, restart and stop commands. The announcement, day text and bar rows are worked out
 * afterwards from the stored fields, without the engine.
 */
#include "timer/timer_display.h"

#include <QCoreApplication>

#include <algorithm>

#include "core/focus_engine.h"
#include "timer/duration_text.h"
#include "timer/localized_format.h"

namespace quillet {

namespace {

// " · " is built in plain: it joins two localized words.
const QString kSeparator = QStringLiteral(" \u00B7 ");

QString number(std::int64_t value)
{
    return localizedNumber(value);
}

QString pauseWord(const FocusEngine& engine)
{
    return engine.isPausedForAway() ? QCoreApplication::translate("Localizable", "Away")
                                    : QCoreApplication::translate("Localizable", "Paused");
}

// Without words a work phase falls back to the plain "Focus". A pause puts its own word in front,
// as in "Paused · Break", so the phase stays readable.
QString reminderLabel(const FocusEngine& engine, const ReminderWords* words)
{
    QString word;
    if (isBreak(engine.phase()))
        word = QCoreApplication::translate("Localizable", "Break");
    else if (words)
        word = words->work;
    else
        word = QCoreApplication::translate("Localizable", "Focus");
    return engine.isPaused() ? pauseWord(engine) + kSeparator + word : word;
}

// Done is tested before paused, so a finished phase reads "Round 2 done" even if the engine also
// reports a pause. The round number appears in focus labels only; breaks show just their kind.
QString pomodoroLabel(const FocusEngine& engine, std::int64_t round, std::int64_t rounds)
{
    const bool done = engine.isDone();
    switch (engine.phase()) {
    case FocusPhase::idle:
        return QCoreApplication::translate("Localizable", "Ready to focus");
    case FocusPhase::focus: {
        if (done)
            return fillPlaceholders(QCoreApplication::translate("Localizable", "Round %lld done"), {number(round)});
        const QString word = engine.isPaused() ? pauseWord(engine) : QCoreApplication::translate("Localizable", "Focus");
        return word + kSeparator
            + fillPlaceholders(QCoreApplication::translate("Localizable", "Round %lld of %lld"), {number(round), number(rounds)});
    }
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: {
        if (done)
            return QCoreApplication::translate("Localizable", "Break over");
        const QString word = engine.phase() == FocusPhase::shortBreak
            ? QCoreApplication::translate("Localizable", "Short break")
            : QCoreApplication::translate("Localizable", "Long break");
        return engine.isPaused() ? pauseWord(engine) + kSeparator + word : word;
    }
    }
    return {};
}

} // namespace

TimerDisplay::TimerDisplay(
    const FocusEngine& engine, std::int64_t doneToday, std::int64_t dailyTarget, const ReminderWords* words)
{
    const FocusPlan& plan = engine.plan();
    phase = engine.phase();
    round = engine.round();
    isDone = engine.isDone();
    isPaused = engine.isPaused();
    isReminder = plan.repeatsForever;
    rounds = plan.roundsPerLongBreak;
    // Clamped because the bars and the icon take this as a fraction, and 1.0 - engineProgress
    // below must not go negative.
    const double engineProgress = std::clamp(engine.progress(), 0.0, 1.0);
    // Rounding up keeps the last partial second on the clock: 0.4 s left counts as 1, so zero is
    // not shown while time remains.
    const std::int64_t secondsLeft = roundedSeconds(engine.remaining(), SecondsRounding::up);

    hasPrimary = !(isReminder && phase == FocusPhase::idle);

    // An idle timer has no running phase to measure, so the clock shows the full focus length the
    // plan would start with.
    if (phase == FocusPhase::idle) {
        const std::int64_t focusSeconds = roundedSeconds(plan.focusLength(), SecondsRounding::up);
        time = minutesSecondsText(focusSeconds);
        spokenTime = spokenDuration(focusSeconds);
        progress = 0;
        iconProgress = 0;
    } else if (isDone) {
        time = QCoreApplication::translate("Localizable", "Done");
        spokenTime = time;
        progress = 1;
        iconProgress = 1;
    } else {
        time = minutesSecondsText(secondsLeft);
        spokenTime
            = fillPlaceholders(QCoreApplication::translate("Localizable", "%@ left"), {spokenDuration(secondsLeft)});
        progress = engineProgress;
        iconProgress = isBreak(phase) ? 1.0 - engineProgress : engineProgress;
    }

    if (!isReminder) {
        // A running or paused focus round adds one bar of its own. Once it is done it adds none
        // and shows only through doneToday.
        const std::int64_t current = phase == FocusPhase::focus && !isDone ? 1 : 0;
        // Counts below zero would make no bars rather than a negative count.
        const std::int64_t count = std::max<std::int64_t>({doneToday + current, dailyTarget, 0});
        // The longest need wins. With 3 done, a target of 8 and a focus half through, max(4, 8, 0)
        // gives 8 bars: three at 1.0, one at 0.5, four at 0.0. With 8 done and a ninth running,
        // the row grows to 9 instead of hiding the extra round.
        segments.assign(std::size_t(count), 0.0);
        for (std::int64_t i = 0; i < count; ++i) {
            if (i < doneToday)
                segments[std::size_t(i)] = 1.0;
            else if (i == doneToday && current == 1)
                segments[std::size_t(i)] = engineProgress;
        }
    }

    day = DayProgress {doneToday, dailyTarget};

    label = isReminder ? reminderLabel(engine, words) : pomodoroLabel(engine, round, rounds);

    // A finished break takes the same tone as idle, since both wait for the user to start a focus
    // round; a finished focus has a tone of its own.
    switch (phase) {
    case FocusPhase::idle:
        tone = Tone::ready;
        break;
    case FocusPhase::focus:
        tone = isDone ? Tone::done : Tone::focus;
        break;
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak:
        tone = isDone ? Tone::ready : Tone::rest;
        break;
    }

    // The reminder mode keeps the running look in every phase, idle and done included, so it has
    // to be tested before isDone.
    if (phase == FocusPhase::idle || isReminder)
        look = isReminder ? Look::running : Look::ready;
    else if (isDone)
        look = isBreak(phase) ? Look::ready : Look::focusDone;
    else
        look = Look::running;

    ears = earsFor(engine);

    // The order carries meaning: isPaused is looked at only after idle and done are ruled out, so
    // a phase held at its end offers a start and not "Resume". The two done cases share the action
    // and differ in the title, which names what comes next.
    if (phase == FocusPhase::idle) {
        primaryAction = PrimaryAction::start;
        primaryTitle = QCoreApplication::translate("Localizable", "Start Focus");
    } else if (isDone && phase == FocusPhase::focus) {
        primaryAction = PrimaryAction::start;
        primaryTitle = QCoreApplication::translate("Localizable", "Start Break");
    } else if (isDone) {
        primaryAction = PrimaryAction::start;
        // After the last round of a set the count wraps: with 4 rounds, the break after round 2
        // offers round 3 and the break after round 4 offers round 1.
        const std::int64_t next = round < rounds ? round + 1 : 1;
        primaryTitle = fillPlaceholders(QCoreApplication::translate("Localizable", "Start Round %lld"), {number(next)});
    } else if (isPaused) {
        primaryAction = PrimaryAction::resume;
        primaryTitle = QCoreApplication::translate("Localizable", "Resume");
    } else {
        primaryAction = PrimaryAction::pause;
        primaryTitle = QCoreApplication::translate("Localizable", "Pause");
    }

    // The engine decides which commands fit its state; the reminder mode switches all three off
    // whatever it answers.
    canSkip = !isReminder && engine.accepts(FocusCommand::skip);
    canRestart = !isReminder && engine.accepts(FocusCommand::restart);
    canStop = !isReminder && engine.accepts(FocusCommand::reset);
    // The titles are filled in even when the command is unavailable, so check canSkip and
    // canRestart before showing them. Idle counts as not a break and gets the focus wording.
    if (!isBreak(phase))
        skipTitle = QCoreApplication::translate("Localizable", "Skip to Break");
    else
        skipTitle = isDone ? QCoreApplication::translate("Localizable", "Skip to Focus")
                           : QCoreApplication::translate("Localizable", "Skip Break");
    restartTitle = isBreak(phase) ? QCoreApplication::translate("Localizable", "Restart Break")
                                  : QCoreApplication::translate("Localizable", "Restart Round");
}

// Tells phases apart but not pauses: a paused focus round still yields "Focus started", so a
// caller that wants to speak about a pause has to look at isPaused itself.
QString TimerDisplay::announcement() const
{
    if (isReminder)
        return label;
    switch (phase) {
    case FocusPhase::idle:
        return QCoreApplication::translate("Localizable", "Timer stopped");
    case FocusPhase::focus:
        if (isDone)
            return fillPlaceholders(
                QCoreApplication::translate("Localizable", "Round %lld done. Start your break when you're ready."),
                {number(round)});
        return fillPlaceholders(
            QCoreApplication::translate("Localizable", "Focus started. Round %lld of %lld."), {number(round), number(rounds)});
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak:
        if (isDone)
            return QCoreApplication::translate("Localizable", "Break over. Start the next round when you're ready.");
        return phase == FocusPhase::shortBreak ? QCoreApplication::translate("Localizable", "Short break started.")
                                               : QCoreApplication::translate("Localizable", "Long break started.");
    }
    return {};
}

// Cuts the bars into full rows with the remainder last: 10 bars give rows of 8 and 2. No bars give
// no rows, not one empty row.
std::vector<std::vector<double>> TimerDisplay::segmentRows() const
{
    std::vector<std::vector<double>> rows;
    for (std::size_t at = 0; at < segments.size(); at += kSegmentsPerRow) {
        // The min stops the last slice at the end of the bars; without it a short final row would
        // read past the vector.
        const std::size_t end = std::min(at + kSegmentsPerRow, segments.size());
        rows.emplace_back(segments.begin() + std::ptrdiff_t(at), segments.begin() + std::ptrdiff_t(end));
    }
    return rows;
}

QString TimerDisplay::dayText() const
{
    return fillPlaceholders(
        QCoreApplication::translate("Localizable", "%lld of %lld rounds today"), {number(day.done), number(day.target)});
}

TimerDisplay::Color TimerDisplay::color(Tone tone)
{
    // Takes the usual 0 to 255 components; dividing by 255.0 rather than 255 avoids integer
    // division, which would turn nearly all of them into 0.
    const auto rgb = [](int r, int g, int b) { return Color {r / 255.0, g / 255.0, b / 255.0}; };
    switch (tone) {
    case Tone::focus:
        return rgb(195, 175, 254);
    case Tone::rest:
        return rgb(248, 157, 201);
    case Tone::done:
        return rgb(254, 163, 139);
    case Tone::ready:
        return rgb(229, 229, 234);
    }
    // Reached only by a value outside the enum; it gives the same grey as ready.
    return rgb(229, 229, 234);
}

TimerDisplay::Ears TimerDisplay::earsFor(const FocusEngine& engine)
{
    if (engine.phase() == FocusPhase::idle || engine.isDone())
        return Ears::normal;
    // The limit itself is already wide: 5999 s (99:59) stays normal and 6000 s (100 minutes) does
    // not. The whole phase length is compared, not the time left, so the width does not jump
    // during the countdown.
    return engine.phaseLength() < Duration::seconds(kWideEarsSeconds) ? Ears::normal : Ears::wide;
}

} // namespace quillet
