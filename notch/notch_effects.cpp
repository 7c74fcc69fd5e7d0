/*
 * Everything here leads to recompute(), which snapshots the inputs into seen_, picks the light,
 * the ears and the companion, and hands them to apply(). A preview wins over a quiet state or
 * cover words, and those win over the timer. For a running timer, arm() then schedules the next
 * recompute, so the light moves on without any outside signal. The playback feeds in through
 * setPreview(), as one more input. Until start() has run, changed inputs are ignored.
 */
#include "notch/notch_effects.h"

#include <algorithm>
#include <cmath>

#include "core/duration.h"
#include "platform/log.h"
#include "preferences/preferences.h"
#include "timer/timer_controller.h"
#include "timer/timer_display.h"

namespace quillet {

namespace {

// The return after the switch covers a value outside the listed tones, which then counts as ready.
NotchLight::Tone lightTone(TimerDisplay::Tone tone)
{
    switch (tone) {
    case TimerDisplay::Tone::focus: return NotchLight::Tone::focus;
    case TimerDisplay::Tone::rest: return NotchLight::Tone::rest;
    case TimerDisplay::Tone::done: return NotchLight::Tone::done;
    case TimerDisplay::Tone::ready: return NotchLight::Tone::ready;
    }
    return NotchLight::Tone::ready;
}

// Keeps the look and drops tone, progress and glide, so apply() can tell a different line from the
// same line one step further.
std::optional<OutlineLook> lookOf(const std::optional<NotchLight>& light)
{
    return light ? std::optional(light->look) : std::nullopt;
}

const QLoggingCategory& notchLog() { return Log::makeLogger("notch"); }

} // namespace

NotchEffects::NotchEffects(Preferences& preferences, TimerController& timer, Accessibility accessibility,
    IsQuiet isQuiet, Schedule schedule, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , accessibility_(std::move(accessibility))
    , isQuiet_(std::move(isQuiet))
    , schedule_(std::move(schedule))
{
}

void NotchEffects::start()
{
    qCDebug(notchLog()).noquote() << QStringLiteral("Notch effects: start");
    // Without dropping the old connections, a second start would have each change handled twice.
    for (const auto& c : watch_)
        disconnect(c);
    watch_.clear();
    watching_ = true;
    recompute();
    watch_.push_back(connect(&preferences_, &Preferences::changed, this, &NotchEffects::inputsMayHaveChanged));
    watch_.push_back(connect(&timer_, &TimerController::changed, this, &NotchEffects::inputsMayHaveChanged));
}

// A choice that is switched off is left empty, so changing the stored line while the line is off
// compares equal and causes no recompute. The cover words are not part of the snapshot, which is
// why setCoverWordsShow() recomputes by itself.
NotchEffects::Inputs NotchEffects::readInputs() const
{
    Inputs in;
    if (preferences_.focusLineOn())
        in.focusLine = preferences_.focusLine();
    if (preferences_.companionOn())
        in.companion = preferences_.companion();
    in.revision = timer_.revision();
    if (accessibility_)
        in.options = accessibility_();
    in.preview = preview_;
    in.isQuiet = quiet();
    return in;
}

void NotchEffects::inputsMayHaveChanged()
{
    if (!watching_)
        return;
    // A signal that leaves the snapshot equal ends here, and a step already armed stays armed.
    if (seen_ && *seen_ == readInputs())
        return;
    recompute();
}

void NotchEffects::setCoverWordsShow(bool shows)
{
    if (shows == coverWordsShow_)
        return;
    coverWordsShow_ = shows;
    emit coverWordsShowChanged();
    recompute();
}

void NotchEffects::recompute()
{
    // The preview and quiet branches return without arming, so a step left over from the running
    // timer must be cancelled before them.
    stepTask_.cancel();
    seen_ = readInputs();

    const FocusEngine& engine = timer_.engine();
    const TimerDisplay display(engine, 0, 8);
    const bool reduceMotion = seen_->options.reduceMotion;

    // A preview brings its own companion and keeps the ears visible, whatever the timer's phase.
    if (preview_) {
        apply(preview_->light(), false, preview_->companion);
        return;
    }
    if (seen_->isQuiet || coverWordsShow_) {
        apply(std::nullopt, true, std::nullopt);
        return;
    }

    std::optional<OutlineLook> look = seen_->focusLine;
    std::optional<Companion> companion = seen_->companion;
    // Outside a focus phase, or once it is done, neither line nor companion is passed on, even
    // when both are switched on.
    const bool off = display.phase != FocusPhase::focus || display.isDone;
    if (off) {
        look.reset();
        companion.reset();
    }
    const bool still = reduceMotion && !off;
    const std::optional<double> glide = glideSeconds(still, display.progress, display.isDone);
    const NotchLight::Display shown {display.progress, lightTone(display.tone), display.isPaused};
    const std::optional<NotchLight> light = NotchLight::make(look, still, shown, glide);
    apply(light, false, companion);
    arm(light, display.progress, display.isDone);
}

// The seconds the light may glide on its own up to the end of the phase, or none when it must not
// move. At progress 0.4 of a 1500 s phase, 900 s remain, and realDelay() turns them into the delay
// returned. A negative progress counts as 0; NaN, infinity and values from 1 up give none.
std::optional<double> NotchEffects::glideSeconds(bool still, double progress, bool isDone) const
{
    const FocusEngine& engine = timer_.engine();
    if (still || !engine.isRunning() || isDone || !std::isfinite(progress) || !(progress < 1))
        return std::nullopt;
    const Duration remaining = engine.phaseLength() * (1 - std::max(progress, 0.0));
    const std::optional<Duration> real = timer_.realDelay(remaining);
    if (!real)
        return std::nullopt;
    return real->toSeconds();
}

// Schedules the recompute that keeps the light in step. A gliding light is refreshed every
// kGlideRefresh seconds; one without a glide waits for the next whole percent. No light, a paused
// or stopped engine, or a finished phase arms nothing.
void NotchEffects::arm(const std::optional<NotchLight>& light, double progress, bool isDone)
{
    const FocusEngine& engine = timer_.engine();
    if (!engine.isRunning() || isDone || !light)
        return;
    double wait = kGlideRefresh;
    if (!light->glide) {
        const int c = wholePercent(progress);
        const Duration length = engine.phaseLength();
        // A phase without length or a progress at 100 percent has no next mark to wait for.
        if (!(length > Duration::zero()) || c >= 100)
            return;
        // A progress that is not finite counts as 0, like its percent.
        const double p = std::isfinite(progress) ? progress : 0.0;
        // With a 1500 s phase, progress 0.423 and c at 42, the next mark is 0.43, so the delay
        // asked for is 0.007 * 1500 = 10.5 s. A progress already past the mark gives 0 instead of
        // a negative delay.
        const std::optional<Duration> real = timer_.realDelay(length * std::max((c + 1) / 100.0 - p, 0.0));
        if (!real)
            return;
        // The small delay lands the recompute past the mark, not just before it. The floor keeps
        // marks that follow each other closely from causing a rush of recomputes.
        wait = std::max(real->toSeconds() + kStepLate, kStepFloor);
    }
    stepTask_ = Task::start(schedule_, Duration::fromSeconds(wait), Duration::fromSeconds(kStepTolerance),
        [this] { recompute(); });
}

// Each value is stored just before its own signal, so a listener to lightChanged can still read
// the old ears and companion. Listeners that need all three together should use changed, which
// comes last and once.
void NotchEffects::apply(
    const std::optional<NotchLight>& light, bool hidesEars, const std::optional<Companion>& companion)
{
    // Progress steps alone are not logged, since they leave the look the same.
    if (lookOf(light) != lookOf(light_) || hidesEars != hidesEars_ || companion != companion_) {
        std::string text = "Notch effect: ";
        text += light ? "line " + std::string(toString(light->look)) : std::string("none");
        if (companion)
            text += " + " + std::string(toString(*companion));
        if (hidesEars)
            text += " (ears hidden until hover)";
        if (quiet())
            text += " (quiet: a call is on)";
        qCInfo(Log::effects()).noquote() << QString::fromStdString(text);
    }

    bool any = false;
    if (light != light_) {
        light_ = light;
        emit lightChanged();
        any = true;
    }
    if (hidesEars != hidesEars_) {
        hidesEars_ = hidesEars;
        emit hidesEarsChanged();
        any = true;
    }
    if (companion != companion_) {
        companion_ = companion;
        emit companionChanged();
        any = true;
    }
    if (any)
        emit changed();
}

// Reads the settings directly, not seen_, so the steps reflect the current choice even before
// start().
void NotchEffects::previewWhileRunning()
{
    qCDebug(notchLog()).noquote() << QStringLiteral("Notch effects: preview while running");
    const bool still = accessibility_ && accessibility_().reduceMotion;
    const std::optional<Companion> companion
        = preferences_.companionOn() ? std::optional(preferences_.companion()) : std::nullopt;
    std::vector<PreviewStep> steps;
    if (preferences_.focusLineOn()) {
        steps.push_back({{NotchPreview::Effect::line, preferences_.focusLine(), companion, kPreviewProgress,
                             NotchLight::Tone::focus, still},
            kPreviewTarget});
    } else if (companion) {
        // The look only holds the place: a preview without a line draws none.
        steps.push_back({{NotchPreview::Effect::none, OutlineLook::sapphire, companion, kPreviewProgress,
                             NotchLight::Tone::focus, still},
            kPreviewTarget});
    }
    play(std::move(steps), kPreviewSeconds);
}

void NotchEffects::play(std::vector<PreviewStep> steps, double totalSeconds)
{
    sampleTask_.cancel();
    if (steps.empty())
        return;
    // Set before the first step because playStep() gives up when the preview differs from
    // playedLast_.
    playedLast_ = steps.front().preview;
    setPreview(steps.front().preview);
    playStep(std::move(steps), 0, totalSeconds);
}

// Shows one step, grows it after kPreviewGrowsAfter, then goes on to the next or clears the
// preview. Each step lasts totalSeconds: with 7 it grows at 1.2 s and ends 5.8 s later. The index
// must be within steps.
void NotchEffects::playStep(std::vector<PreviewStep> steps, std::size_t index, double totalSeconds)
{
    if (preview_ != playedLast_)
        return;
    const NotchPreview shown = steps[index].preview;
    playedLast_ = shown;
    setPreview(shown);
    sampleTask_ = Task::start(schedule_, Duration::fromSeconds(kPreviewGrowsAfter), Duration::zero(),
        [this, steps = std::move(steps), index, totalSeconds]() mutable {
            // If the preview is no longer the one this step showed, the playback ends here and
            // leaves it alone.
            if (preview_ != steps[index].preview)
                return;
            NotchPreview grown = steps[index].preview;
            grown.progress = steps[index].target;
            playedLast_ = grown;
            setPreview(grown);
            // A total shorter than the growing delay gives a rest of 0, not a negative one.
            const double rest = std::max(totalSeconds - kPreviewGrowsAfter, 0.0);
            sampleTask_ = Task::start(schedule_, Duration::fromSeconds(rest), Duration::zero(),
                [this, steps = std::move(steps), index, totalSeconds]() mutable {
                    if (index + 1 < steps.size()) {
                        playStep(std::move(steps), index + 1, totalSeconds);
                    } else if (preview_ == playedLast_) {
                        setPreview(std::nullopt);
                    }
                });
        });
}

// previewChanged goes out before the recompute, so its listeners still see the light of the
// previous preview.
void NotchEffects::setPreview(const std::optional<NotchPreview>& preview)
{
    if (preview == preview_)
        return;
    preview_ = preview;
    emit previewChanged();
    // The preview is one of the inputs; without a watcher it waits for start.
    inputsMayHaveChanged();
}

} // namespace quillet
