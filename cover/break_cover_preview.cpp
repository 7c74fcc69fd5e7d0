/*
 * Runs one showing of a screen effect from set-up to teardown. show() puts the windows up,
 * subscribes to presses, system events and screen changes, and starts a chain of ticks, each
 * arming the next, that set the levels, begin the catching and finally hand over to the time
 * limit. Input and the limit go through escape(), which fades out and then calls end(); sleep, a
 * lock or changed screens call end() directly. Callbacks carry a QPointer and the round they were
 * made in, so those left from an earlier showing or a destroyed object do nothing.
 */
#include "cover/break_cover_preview.h"

#include <QGuiApplication>

#include "core/break_cover_timeline.h"
#include "core/break_cover_tone.h"
#include "core/enum_names.h"
#include "platform/log.h"

namespace quillet {

// screens_ is moved out of services_, which works because services_ is declared, and so
// initialised, first; services_.screens is null from then on.
BreakCoverPreview::BreakCoverPreview(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , screens_(std::move(services_.screens))
    , watchdog_(services_.watchdog)
{
    if (!services_.look)
        services_.look = &LookTable::standard();
}

BreakCoverPreview::~BreakCoverPreview()
{
    // Quietly: the program's other services may already be gone.
    ticking_.cancel();
    limit_.cancel();
    watchdog_.stop();
    pressWatch_.reset();
    screensWatch_.reset();
    if (systemListening_ && services_.systemEvents)
        services_.systemEvents->stopListening(*systemListening_);
    if (screens_)
        screens_->removeAll();
}

double BreakCoverPreview::now() const { return services_.clock->now().toSeconds(); }

double BreakCoverPreview::headStart(ScreenEffect effect)
{
    switch (effect) {
    case ScreenEffect::cloudyFog: return 6;
    case ScreenEffect::fireflies: return 15;
    case ScreenEffect::snowfall: return 15;
    case ScreenEffect::wildfire: return 4;
    case ScreenEffect::codeRain: return 9;
    default: return 4;
    }
}

BreakCoverScreensPort::Wiring BreakCoverPreview::wiring()
{
    QPointer<BreakCoverPreview> self(this);
    // Copies round_ as it stands, so show() raises it before calling this; windows wired with the
    // old number would have their clicks dropped.
    const std::uint64_t round = round_;
    const auto escapes = [self, round] {
        if (self && self->round_ == round)
            self->escape();
    };
    BreakCoverScreensPort::Wiring wiring;
    wiring.previewWords = &words_;
    wiring.onEscape = escapes;
    wiring.onKey = escapes;
    wiring.onClick = escapes;
    return wiring;
}

bool BreakCoverPreview::show(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler)
{
    if (isShowing_)
        end();
    ++round_;
    // Noted before a window of ours goes up, since end() gives the keyboard back to this one.
    keyBefore_ = qGuiApp ? QGuiApplication::focusWindow() : nullptr;

    const LookTable& look = *services_.look;
    const DisplayOptions options = services_.displayOptions ? services_.displayOptions() : DisplayOptions {};
    words_.setTitle(BreakCoverPreviewWords::previewTitle(effect));
    words_.setTone(BreakCoverTone::forCover(effect, look));
    words_.setOptions(options);
    words_.setLevel(0);

    BreakCoverScreensPort::Build build;
    build.effect = effect;
    build.displayID = displayID;
    build.captureAllowed = !simpler && (!services_.captureAllowed || services_.captureAllowed());
    build.fadeIn = 0;
    build.atOnce = true;
    build.level = coverLevel(effect, look);
    build.toneColour = words_.tone().colour();
    build.toneDarken = words_.tone().darken;
    build.secondsSinceShown = headStart(effect);
    build.wiring = wiring();
    framesAtStart_ = breakCoverFrameSet(screens_->currentFrames());
    screens_->putUp(build);
    // No window went up: nothing has been subscribed yet, so clearing the screens is enough, and
    // onGone is not called.
    if (screens_->windowCount() == 0) {
        screens_->removeAll();
        screens_->dropStills();
        keyBefore_ = nullptr;
        return false;
    }
    isShowing_ = true;
    isLeaving_ = false;
    isCatching_ = false;
    heldKeyboard_ = false;

    QPointer<BreakCoverPreview> self(this);
    const std::uint64_t round = round_;
    if (services_.presses)
        pressWatch_ = services_.presses->watchPresses([self, round](PressWatch::Press) {
            if (self && self->round_ == round)
                self->escape();
        });
    if (services_.systemEvents)
        systemListening_ = services_.systemEvents->listen([self, round](SystemEvents::Event event) {
            if (self && self->round_ == round)
                self->systemEvent(event);
        });
    screensWatch_ = screens_->watchScreens([self, round] {
        if (self && self->round_ == round)
            self->screensChanged();
    });
    if (services_.announcer)
        services_.announcer->announce(BreakCoverPreviewWords::announcement(effect));

    // Sets the first levels right away instead of one tick later.
    tick(0);
    armTick(now());
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("Break cover preview: %1").arg(Log::qstr(toString(effect)));
    return true;
}

void BreakCoverPreview::end()
{
    // Gathered before removeAll() takes the windows down. After a fade-out they have already
    // stopped catching, so heldKeyboard_ carries the answer over from escape().
    bool wasKey = heldKeyboard_;
    heldKeyboard_ = false;
    for (std::size_t i = 0; i < screens_->windowCount(); ++i)
        wasKey = wasKey || screens_->isKey(i);
    isShowing_ = false;
    isLeaving_ = false;
    isCatching_ = false;
    ticking_.cancel();
    limit_.cancel();
    watchdog_.stop();
    pressWatch_.reset();
    screensWatch_.reset();
    if (systemListening_ && services_.systemEvents)
        services_.systemEvents->stopListening(*systemListening_);
    systemListening_.reset();
    screens_->removeAll();
    screens_->dropStills();
    // The keyboard goes back to the window that had it, when ours had taken it.
    if (wasKey && keyBefore_)
        keyBefore_->requestActivate();
    keyBefore_ = nullptr;
    qCInfo(Log::effects()).noquote() << QStringLiteral("Break cover preview gone");
    // Comes last, when the showing's state is already cleared and isShowing() is false.
    if (onGone)
        onGone();
}

// The timeline ----------------------------------------------------------------

void BreakCoverPreview::tick(double t)
{
    const BreakCoverTimeline::Levels levels = BreakCoverTimeline::previewLevels(t, *services_.look);
    // The title stands where the timer would, so it fades with the timer's level.
    words_.setLevel(levels.timer);
    screens_->applyLevels(levels, words_.tone().opacityAt(levels.tone, words_.options().reduceTransparency));
    if (t >= kCatchesAt && !isCatching_)
        startCatching();
}

void BreakCoverPreview::armTick(double startedAt)
{
    if (BreakCoverTimeline::previewSettled(*services_.look) <= 0) {
        armLimit();
        return;
    }
    QPointer<BreakCoverPreview> self(this);
    const std::uint64_t round = round_;
    ticking_ = Task::start(services_.schedule, kTickEvery, kTickTolerance, [self, round, startedAt] {
        if (!self || self->round_ != round || !self->isShowing_ || self->isLeaving_)
            return;
        // Measured from the start instead of adding up ticks, so late ticks do not stretch the
        // timeline: a step due at 0.016 s that comes at 0.020 s shows the levels for 0.020 s.
        const double t = self->now() - startedAt;
        self->tick(t);
        // Checked again because tick() changes words and screens, and whatever that sets off may
        // have ended or replaced the showing, or destroyed this object.
        if (!self || self->round_ != round || !self->isShowing_ || self->isLeaving_)
            return;
        // The tick that reaches the settled time has still applied its levels; only then does the
        // limit start to run.
        if (t < BreakCoverTimeline::previewSettled(*self->services_.look))
            self->armTick(startedAt);
        else
            self->armLimit();
    });
}

void BreakCoverPreview::armLimit()
{
    QPointer<BreakCoverPreview> self(this);
    const std::uint64_t round = round_;
    limit_ = Task::start(services_.schedule, kLimit, Duration::seconds(1), [self, round] {
        if (self && self->round_ == round)
            self->escape();
    });
}

void BreakCoverPreview::startCatching()
{
    isCatching_ = true;
    const std::size_t count = screens_->windowCount();
    for (std::size_t i = 0; i < count; ++i)
        screens_->setCatching(i, true);
    if (count > 0) {
        // The first window is the fallback when none is on the main screen.
        std::size_t main = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (screens_->isOnMainScreen(i)) {
                main = i;
                break;
            }
        // Refused while another program holds the keyboard: the presses
        // heard anywhere still end the try-out.
        (void)screens_->makeKey(main);
    }
    watchdog_.start();
}

void BreakCoverPreview::escape()
{
    if (!isShowing_ || isLeaving_)
        return;
    // From here on further presses and the limit return early and a pending tick does not re-arm,
    // so the fade-out starts only once.
    isLeaving_ = true;
    pressWatch_.reset();
    for (std::size_t i = 0; i < screens_->windowCount(); ++i) {
        // Asked before setCatching(false), after which the window may no longer hold the keyboard.
        heldKeyboard_ = heldKeyboard_ || screens_->isKey(i);
        screens_->setCatching(i, false);
    }
    QPointer<BreakCoverPreview> self(this);
    const std::uint64_t round = round_;
    screens_->fadeOut(services_.look->value(LookKnob::previewFadeOut), [self, round] {
        // end() does not raise round_, so isShowing_ is what prevents a second end() when a lock
        // or sleep took the windows down during the fade.
        if (self && self->round_ == round && self->isShowing_)
            self->end();
    });
}

// Sleep and screens -------------------------------------------------------------

void BreakCoverPreview::systemEvent(SystemEvents::Event event)
{
    using E = SystemEvents::Event;
    switch (event) {
    case E::willSleep:
    case E::screensSlept:
    case E::sessionResigned:
    // Our windows and our grab would stand over the locker's prompt.
    case E::sessionLocked:
        if (isShowing_)
            end();
        break;
    default: break;
    }
}

void BreakCoverPreview::screensChanged()
{
    // Compared as sets: the same two screens listed the other way round leave the try-out up.
    if (isShowing_ && breakCoverFrameSet(screens_->currentFrames()) != framesAtStart_)
        end();
}

} // namespace quillet
