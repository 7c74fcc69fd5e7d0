#include "notch/notch_effects.h"

#include <QPointer>
#include <QTimer>

#include "preferences/preferences.h"
#include "platform/log.h"
#include "timer/timer_controller.h"

namespace quillet {

namespace {

const QLoggingCategory& notchLog() { return Log::makeLogger("notch"); }

} // namespace

NotchEffects::NotchEffects(Preferences& preferences, TimerController& timer, Accessibility accessibility, IsQuiet isQuiet,
    QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , accessibility_(std::move(accessibility))
    , isQuiet_(std::move(isQuiet))
{
}

void NotchEffects::start()
{
    qCDebug(notchLog()).noquote() << QStringLiteral("Notch effects: start");
    for (const auto& c : watch_)
        disconnect(c);
    watch_.clear();
    watch_.push_back(connect(&preferences_, &Preferences::changed, this, &NotchEffects::update));
    watch_.push_back(connect(&timer_, &TimerController::changed, this, &NotchEffects::update));
    update();
}

void NotchEffects::previewWhileRunning()
{
    qCDebug(notchLog()).noquote() << QStringLiteral("Notch effects: preview while running");
    if (!preferences_.focusLineOn() && !preferences_.companionOn())
        return;
    previewing_ = true;
    const int run = ++previewRun_;
    update();
    QPointer<NotchEffects> self(this);
    QTimer::singleShot(kPreviewMilliseconds, this, [self, run] {
        if (self && self->previewRun_ == run)
            self->endPreview();
    });
}

void NotchEffects::setCoverWordsShow(bool shows)
{
    if (shows == coverWordsShow_)
        return;
    coverWordsShow_ = shows;
    emit coverWordsShowChanged();
    update();
}

void NotchEffects::endPreview()
{
    previewing_ = false;
    update();
}

void NotchEffects::update()
{
    const FocusEngine& engine = timer_.engine();
    const bool inFocus = engine.phase() == FocusPhase::focus && !engine.isDone();
    const bool quiet = isQuiet_ && isQuiet_();

    std::optional<NotchLight> light;
    std::optional<Companion> companion;
    if (previewing_) {
        if (preferences_.focusLineOn())
            light = NotchLight {preferences_.focusLine(), kPreviewProgress, true};
        if (preferences_.companionOn())
            companion = preferences_.companion();
    } else {
        if (inFocus && !quiet && preferences_.focusLineOn())
            light = NotchLight {preferences_.focusLine(), engine.progress(), false};
        if (engine.phase() != FocusPhase::idle && preferences_.companionOn())
            companion = preferences_.companion();
    }

    // The break cover's words stand over every screen: no light under them.
    if (coverWordsShow_)
        light.reset();

    bool any = false;
    if (light != light_) {
        light_ = light;
        emit lightChanged();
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

} // namespace quillet
