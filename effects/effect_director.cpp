#include "effects/effect_director.h"

#include <QStringList>

#include "app/preferences.h"
#include "core/shuffle_bag.h"
#include "platform/log.h"

namespace quillet {

namespace {

// The alarm is tied to the moment the focus ends; later it means nothing.
bool isAlarm(ScreenEffect effect) { return effect == ScreenEffect::redAlert; }

} // namespace

EffectDirector::EffectDirector(Preferences& preferences, ScreenRecordingAccess& screenRecording, Accessibility accessibility,
    PowerMonitor& power, HardwareProfile hardware, HotKeys& hotKeys, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , screenRecording_(screenRecording)
    , accessibility_(std::move(accessibility))
    , power_(power)
    , hardware_(std::move(hardware))
    , stage_(hotKeys)
{
    stage_.escape().onPress = [this] { stop("Esc"); };
}

void EffectDirector::handleFocusEvents(const FocusEvents& events, const FocusEngine& engine)
{
    QStringList names;
    for (const auto& event : events)
        names << QString::fromStdString(event.toString());
    qCDebug(Log::effects()).noquote() << QStringLiteral("Focus events: %1").arg(names.join(QStringLiteral(", ")));

    for (const auto& event : events) {
        switch (event.kind) {
        case FocusEvent::Kind::focusEnding:
            if (auto effect = chosenEffect()) {
                if (userIsBusy()) {
                    waiting_ = effect;
                    waitsForBreak_ = false;
                    qCDebug(Log::effects()).noquote() << QStringLiteral("Effect waits: %1").arg(Log::qstr(toString(*effect)));
                } else {
                    play(*effect, false);
                }
            }
            break;
        case FocusEvent::Kind::phaseStarted:
            if (isBreak(event.phase)) {
                if (waiting_ && waitsForBreak_) {
                    const auto effect = *waiting_;
                    clearWaiting();
                    play(effect, false);
                }
            } else {
                clearWaiting();
                if (stage_.show() && !stage_.show()->preview)
                    stop("the timer moved on");
            }
            break;
        case FocusEvent::Kind::paused:
            if (pauseClearsBreak && pauseClearsBreak())
                clearWaiting();
            break;
        default:
            break;
        }
    }
    if (cover)
        cover->handleFocusEvents(events, engine, breakUncovered);
}

void EffectDirector::waitEnded(WaitEnd verdict, const FocusEngine& engine)
{
    qCDebug(Log::effects()).noquote() << QStringLiteral("Wait ended: %1").arg(Log::qstr(toString(verdict)));
    if (!waiting_)
        return;
    // The effect belongs to the end of a focus: once the timer is elsewhere, drop it.
    if (engine.phase() != FocusPhase::focus && !isBreak(engine.phase())) {
        clearWaiting();
        return;
    }
    const ScreenEffect effect = *waiting_;
    switch (verdict) {
    case WaitEnd::play:
        clearWaiting();
        play(effect, false);
        break;
    case WaitEnd::skip:
        clearWaiting();
        break;
    case WaitEnd::atBreak:
        if (isAlarm(effect)) {
            clearWaiting();
        } else if (isBreak(engine.phase())) {
            clearWaiting();
            play(effect, false);
        } else {
            waitsForBreak_ = true;
        }
        break;
    }
}

void EffectDirector::callStarted()
{
    qCDebug(Log::effects()).noquote() << QStringLiteral("Call started");
    clearWaiting();
    if (const auto& show = stage_.show(); show && !show->preview && !show->shortcut)
        stop("a call started");
    if (cover && cover->isShowing())
        cover->callStarted();
}

void EffectDirector::tryIt(ScreenEffect effect, std::optional<int> display, bool simpler)
{
    qCDebug(Log::effects()).noquote() << QStringLiteral("Try it: %1 (display: %2, simpler: %3)")
                                             .arg(Log::qstr(toString(effect)))
                                             .arg(display ? QString::number(*display) : QStringLiteral("all"))
                                             .arg(Log::boolText(simpler));
    if (cover && cover->canTakeTryIt(effect)) {
        if (stage_.show())
            stop("Try It on the cover");
        cover->tryIt(effect, display, simpler);
        return;
    }
    EffectStage::Show show;
    show.effect = effect;
    show.preview = true;
    show.simpler = simpler;
    show.display = display;
    stage_.play(show);
}

void EffectDirector::playFromShortcut()
{
    qCDebug(Log::effects()).noquote() << QStringLiteral("Play from shortcut");
    if (stage_.isPlaying()) {
        stop("shortcut");
        return;
    }
    std::optional<ScreenEffect> effect;
    if (preferences_.screenEffectRandom()) {
        effect = drawRandom();
    } else {
        effect = preferences_.screenEffect();
    }
    if (effect)
        play(*effect, true);
}

std::optional<ScreenEffect> EffectDirector::chosenEffect()
{
    const auto choice = preferences_.afterFocusEffect();
    if (!choice)
        return std::nullopt;
    if (*choice)
        return **choice;
    return drawRandom();
}

std::optional<ScreenEffect> EffectDirector::drawRandom()
{
    // The permission decides which effects may come, so read it afresh.
    screenRecording_.refresh();
    const auto eligible = ShuffleBag::eligibleEffects(
        screenRecording_.status() == ScreenRecordingStatus::allowed, accessibility().reduceMotion);
    const auto draw = ShuffleBag::draw(preferences_.randomEffectBag(), preferences_.lastRandomEffect(), eligible,
        random ? random : RandomIndex(systemRandomIndex));
    if (!draw)
        return std::nullopt;
    preferences_.setRandomEffectBag(draw->remaining);
    preferences_.setLastRandomEffect(draw->pick);
    return draw->pick;
}

bool EffectDirector::userIsBusy() const { return gate && (gate->camera() || gate->microphone()); }

void EffectDirector::play(ScreenEffect effect, bool shortcut)
{
    EffectStage::Show show;
    show.effect = effect;
    show.shortcut = shortcut;
    stage_.play(show);
    if (onPlayed)
        onPlayed(effect);
}

void EffectDirector::stop(std::string_view reason)
{
    if (!stage_.show())
        return;
    qCDebug(Log::effects()).noquote() << QStringLiteral("Effect stopped: %1").arg(Log::qstr(reason));
    stage_.clear();
}

void EffectDirector::clearWaiting()
{
    waiting_.reset();
    waitsForBreak_ = false;
}

} // namespace quillet
