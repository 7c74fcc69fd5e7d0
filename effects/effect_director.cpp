/*
 * Decides what plays when the focus timer, a call, the shortcut or a try asks, and hands it to the
 * stage or to the break's cover. A batch of focus events is reduced to one action; a due effect
 * then passes the gate, which lets it play, wait or drop. A waiting effect sits in waiting_, one
 * kept for the break in heldForBreak_. Each batch ends with a check whether the timer has left the
 * effect's moment, which clears both and ends the timer's show.
 */
#include "effects/effect_director.h"

#include <QStringList>

#include <algorithm>

#include "preferences/preferences.h"
#include "core/shuffle_bag.h"
#include "effects/load_monitor.h"
#include "effects/power_monitor.h"
#include "platform/log.h"

namespace quillet {

namespace {

// The alarms belong to the moment the focus ends; they never wait for a break.
bool isAlarm(ScreenEffect effect)
{
    return effect == ScreenEffect::drawnRipple || effect == ScreenEffect::lighthouse || effect == ScreenEffect::redAlert;
}

// No effect counts as a non-alarm, since a cover can show without one.
bool isNonAlarm(const std::optional<ScreenEffect>& effect) { return !effect || !isAlarm(*effect); }

} // namespace

EffectDirector::EffectDirector(Preferences& preferences, ScreenRecordingAccess& screenRecording,
    const ScreenCapturePermission& capture, Accessibility accessibility, PowerMonitor& power,
    HardwareProfile hardware, EffectStage::Services stageServices, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , screenRecording_(screenRecording)
    , capture_(capture)
    , accessibility_(std::move(accessibility))
    , power_(power)
    , hardware_(std::move(hardware))
    , load_(std::make_unique<LoadMonitor>(power))
    , stage_(std::move(stageServices))
{
    // Applied once by hand, because settingChanged reports only later changes.
    stage_.hideFromCapture = preferences_.hideFromCapture();
    stage_.applyHideFromCapture();
    stage_.power = &power_;
    stage_.load = load_.get();
    stage_.hardware = hardware_;
    stage_.displayOptions = [this] { return this->accessibility(); };

    // The capture watcher: the stage follows the setting for as long as the
    // director exists.
    captureWatch_ = connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting != Setting::hideFromCapture)
            return;
        stage_.hideFromCapture = preferences_.hideFromCapture();
        stage_.applyHideFromCapture();
    });
}

// The watcher's lambda uses stage_, and QObject would cut the connection only after the members
// are destroyed.
EffectDirector::~EffectDirector() { disconnect(captureWatch_); }

// Names the scene that startOnStage() passes to the stage as a fallback. The still flag carries
// over; the other kinds have no fallback.
std::optional<SceneVariant> EffectDirector::photoFallback(const SceneVariant& variant)
{
    switch (variant.kind) {
    case SceneKind::rainOnRealGlass:
        return SceneVariant {SceneKind::paintedRainOnGlass, variant.still, std::nullopt};
    case SceneKind::cloudyFogOverPhoto:
        return SceneVariant {SceneKind::cloudyFog, variant.still, std::nullopt};
    case SceneKind::realRipple:
        return SceneVariant {SceneKind::drawnRipple, variant.still, std::nullopt};
    default:
        return std::nullopt;
    }
}

void EffectDirector::handleFocusEvents(const FocusEvents& events, const FocusEngine& engine)
{
    // The order in which the app model fans a batch out is checked on this line.
    QStringList names;
    for (const auto& event : events)
        names << QString::fromStdString(event.toString());
    qCDebug(Log::effects()).noquote() << QStringLiteral("Focus events: %1").arg(names.join(QStringLiteral(", ")));

    using K = FocusEvent::Kind;
    const auto choice = preferences_.afterFocusEffect();
    const bool pausingClears = pausingClearsBreak();
    const bool coverWanted = cover && !breakUncovered;
    const FocusPlan& plan = engine.plan();
    // True when a finite plan does not go into the break by itself. The end of the focus then
    // plays the plain effect, and the cover comes with the break's own start.
    const bool breakWaits = !plan.repeatsForever && (plan.holdsBreakAfterFocus || !plan.autoStartNext);
    // Searched ahead of the loop, because one missed ending keeps the whole batch from starting an
    // effect or a cover, including events that stand before it.
    const bool missed = std::any_of(events.begin(), events.end(),
        [](const FocusEvent& e) { return e.kind == K::phaseEnded && e.ending == PhaseEnding::missed; });

    // The last event that sets an action wins, so order matters: focusEnding followed by a break's
    // phaseStarted can turn plainPlay into coverPlay, and a focus that starts after them turns it
    // into movedOn.
    enum class Action { none, plainPlay, coverPlay, movedOn };
    Action action = Action::none;
    bool breakStarted = false;
    bool focusStarted = false;
    bool breakEnded = false;
    for (const FocusEvent& event : events) {
        switch (event.kind) {
        case K::phaseStarted:
            if (event.phase == FocusPhase::focus) {
                focusStarted = true;
                action = Action::movedOn;
            } else if (isBreak(event.phase)) {
                breakStarted = true;
                if (coverWanted && !missed)
                    action = Action::coverPlay;
            }
            break;
        // A focus that was skipped, restarted or stopped takes its effect with it. Its other
        // endings leave the action alone, so an effect begun at focusEnding can carry on.
        case K::phaseEnded:
            if (isBreak(event.phase)) {
                breakEnded = true;
                action = Action::movedOn;
            } else if (event.phase == FocusPhase::focus
                && (event.ending == PhaseEnding::skipped || event.ending == PhaseEnding::restarted
                    || event.ending == PhaseEnding::stopped)) {
                action = Action::movedOn;
            }
            break;
        case K::paused:
            if (event.phase == FocusPhase::focus || (isBreak(event.phase) && pausingClears))
                action = Action::movedOn;
            break;
        case K::resumed:
            if (isBreak(event.phase) && coverWanted && !missed)
                action = Action::coverPlay;
            break;
        case K::focusEnding:
            if (missed)
                break;
            // A break that follows by itself gets its cover already here.
            if (coverWanted && !breakWaits)
                action = Action::coverPlay;
            else if (choice)
                action = Action::plainPlay;
            break;
        default:
            break;
        }
    }

    switch (action) {
    case Action::none:
        break;
    case Action::plainPlay:
        clearPending();
        if (auto due = pickRandomEffect(*choice))
            requestEffect(*due, engine);
        break;
    case Action::coverPlay: {
        // The end of the focus and the start of the break can each ask for the cover, in separate
        // batches. The second request stops here while the first one shows, waits or is held.
        if (coverShowing() || (waiting_ && waiting_->onCover) || (heldForBreak_ && heldForBreak_->onCover))
            break;
        // Taken before clearPending(), which empties the slots it reads. An effect that already
        // waits or plays moves onto the cover, and no new one is drawn.
        auto pending = takePendingEffect();
        clearPending();
        if (pending) {
            requestEffect(*pending, engine);
        } else {
            // Without a chosen effect, or when the draw finds none, the cover is still requested,
            // with nothing on it.
            Due due {std::nullopt, false, true};
            if (choice) {
                if (auto pick = pickRandomEffect(*choice))
                    due = {pick->effect, pick->fromRandom, true};
            }
            requestEffect(due, engine);
        }
        break;
    }
    case Action::movedOn:
        clearPending();
        // A show started by the shortcut does not follow the timer.
        if (stage_.hasShow() && !stage_.showIsByShortcut())
            stage_.leave("timer moved on");
        if (coverShowing())
            cover->end(false);
        break;
    }

    // Reached by a held effect that the cover branch did not take over. Its wait is over, so the
    // gate's full verdict is not asked again; only a call still drops it.
    if (heldForBreak_ && breakStarted) {
        const Due held = *heldForBreak_;
        heldForBreak_.reset();
        if (!(gate && gate->skipsEffectForCall()))
            playEffect(held);
    }

    // Whether what waits or shows may last into a break. A waiting effect answers for itself, and
    // playing_ answers when nothing is named. A red alert without a cover gives false, so
    // hasMovedOn() ends it once the break runs.
    bool mayHold;
    if (waiting_) {
        if (waiting_->onCover)
            mayHold = true;
        else if (waiting_->effect)
            mayHold = !isAlarm(*waiting_->effect);
        else
            mayHold = isNonAlarm(playing_);
    } else {
        mayHold = coverShowing() || isNonAlarm(playing_);
    }
    if (hasMovedOn(engine, mayHold, pausingClearsBreak())) {
        clearPending();
        timerMovedOn(true);
    }

    // The mark holds for one break at most: idle, a new focus or the end of a break clears it.
    if (engine.phase() == FocusPhase::idle || focusStarted || breakEnded)
        breakUncovered = false;
}

// Tells whether the timer's position no longer suits an effect. With a lead of 5, a running focus
// with 3 remaining still fits, while 8 remaining means it was moved back and gives true.
bool EffectDirector::hasMovedOn(const FocusEngine& engine, bool mayHold, bool pausingClears)
{
    const FocusPhase phase = engine.phase();
    if (isBreak(phase))
        return engine.isDone() || !mayHold || (pausingClears && engine.isPaused());
    if (phase == FocusPhase::idle)
        return true;
    // A focus that is done is still the effect's moment, so this comes before the pause test.
    if (engine.isDone())
        return false;
    if (engine.isPaused())
        return true;
    // The focus was put back before its effect's moment.
    return engine.plan().lead < engine.remaining();
}

// Previews and shortcut shows stay on the stage; only the timer's own show and the cover end.
void EffectDirector::timerMovedOn(bool movedOn)
{
    if (!movedOn)
        return;
    if (coverShowing())
        cover->end(false);
    if (stage_.isPlaying() && realShowPresent())
        stage_.leave("timer moved on");
}

// The verdict is not asked for a cover in a running break that waited for the user, nor when there
// is no gate. A waiting effect is stored for waitEnded() to settle; a skipped one leaves no trace.
void EffectDirector::requestEffect(Due due, const FocusEngine& engine)
{
    const FocusPlan& plan = engine.plan();
    const bool breakRunning = isBreak(engine.phase()) && !engine.isDone();
    // A break the user waits for is theirs already: only a call keeps its cover away.
    if (due.onCover && breakRunning && !plan.repeatsForever && (!plan.autoStartNext || plan.holdsBreakAfterFocus)) {
        if (gate && gate->skipsEffectForCall())
            return;
        playEffect(due);
        return;
    }
    if (!gate) {
        playEffect(due);
        return;
    }
    // Nothing is held across the question: smart pause may call back into us.
    switch (gate->effectVerdict(breakRunning)) {
    case EffectVerdict::play:
        playEffect(due);
        break;
    case EffectVerdict::wait:
        waiting_ = due;
        break;
    case EffectVerdict::skipThisRound:
        break;
    }
}

void EffectDirector::playEffect(Due due)
{
    // A random pick leaves the bag only when it plays: with {A, B, C} and A playing, {B, C}
    // remains. A pick that waited and was then dropped is still in the bag for the next draw.
    if (due.fromRandom && due.effect) {
        auto bag = preferences_.randomEffectBag();
        bag.erase(std::remove(bag.begin(), bag.end(), *due.effect), bag.end());
        preferences_.setRandomEffectBag(bag);
        preferences_.setLastRandomEffect(*due.effect);
    }
    if (cover && cover->previewShowing())
        cover->endPreview();

    if (due.onCover && cover) {
        // The effect already runs for this break: the cover takes the show over.
        if (due.effect && *due.effect != ScreenEffect::redAlert && playing_ == due.effect && realShowPresent()
            && stage_.isPlaying()) {
            // onPlayed is not called here, because this effect was reported when its show began.
            cover->show(due);
            return;
        }
        if (stage_.hasShow()) {
            if (stage_.showIsPreview() || stage_.showIsByShortcut())
                stage_.stop("the break's cover");
            else
                stage_.leave("the break's cover");
        }
        playing_ = due.effect;
        cover->show(due);
        if (due.effect && onPlayed)
            onPlayed(*due.effect);
        return;
    }

    // Without a cover object, a request for a bare cover has nothing to play.
    if (!due.effect)
        return;
    const ScreenEffect effect = *due.effect;
    playing_ = effect;
    startOnStage(effect, std::nullopt, capture_.preflight(), false, false, true);
    if (onPlayed)
        onPlayed(effect);
}

// Shared by the timer, the shortcut and tries. A try passes countsFallback as false, so onFellBack
// reports only real plays that had to take another variant.
void EffectDirector::startOnStage(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool captureAllowed,
    bool preview, bool byShortcut, bool countsFallback)
{
    const DisplayOptions options = accessibility();
    const SceneVariant variant = chooseVariant(effect, options.reduceMotion, captureAllowed);
    ScreenEffectScene scene = makeScene(variant, options.reduceTransparency);
    if (variant.reason) {
        qCInfo(Log::effects()).noquote() << QStringLiteral("%1: %2; playing %3")
                                                .arg(Log::qstr(toString(effect)), Log::qstr(reasonText(*variant.reason)),
                                                    Log::qstr(scene.name));
        if (countsFallback && onFellBack)
            onFellBack();
    }
    std::optional<ScreenEffectScene> fallback;
    if (const auto simpler = photoFallback(variant))
        fallback = makeScene(*simpler, options.reduceTransparency);
    stage_.play(std::move(scene), displayID, std::move(fallback), preview, byShortcut);
}

// Looks at the waiting effect, then the held one, then the timer's running show, and marks the
// result for the cover. It only reads; the caller clears the slots. A running show returns
// fromRandom as false, because a random pick left the bag when it began.
std::optional<EffectDirector::Due> EffectDirector::takePendingEffect() const
{
    if (waiting_) {
        Due due = *waiting_;
        due.onCover = true;
        return due;
    }
    if (heldForBreak_) {
        Due due = *heldForBreak_;
        due.onCover = true;
        return due;
    }
    if (realShowPresent() && stage_.isPlaying() && playing_)
        return Due {playing_, false, true};
    return std::nullopt;
}

void EffectDirector::clearPending()
{
    heldForBreak_.reset();
    if (waiting_) {
        // Emptied before the gate is told, so a call back into waitEnded() finds nothing and
        // returns. A held effect needs no such notice: its wait has already ended.
        waiting_.reset();
        if (gate)
            gate->dropWaitingEffect();
    }
}

// A filled argument is a fixed effect and is returned as it is; an empty one asks for a random
// draw.
std::optional<EffectDirector::Due> EffectDirector::pickRandomEffect(std::optional<ScreenEffect> choice)
{
    if (choice)
        return Due {choice, false, false};
    // Refreshed first, so that the draw's candidates follow the current permission.
    screenRecording_.refresh();
    const bool allowed = screenRecording_.status() == ScreenRecordingStatus::allowed;
    const auto candidates = ShuffleBag::eligibleEffects(allowed, accessibility().reduceMotion);
    const auto draw = ShuffleBag::draw(preferences_.randomEffectBag(), preferences_.lastRandomEffect(), candidates,
        randomSource());
    if (!draw)
        return std::nullopt;
    // The pick stays at the front until it really plays.
    std::vector<ScreenEffect> bag {draw->pick};
    // If the draw gives B and leaves {A, C}, the stored bag is {B, A, C}.
    bag.insert(bag.end(), draw->remaining.begin(), draw->remaining.end());
    preferences_.setRandomEffectBag(bag);
    qCInfo(Log::effects()).noquote() << QStringLiteral("Random picked %1").arg(Log::qstr(toString(draw->pick)));
    return Due {draw->pick, true, false};
}

void EffectDirector::waitEnded(WaitEnd end, const FocusEngine& engine)
{
    if (!waiting_)
        return;
    // Copied and emptied first, so that playing the effect finds no wait still open.
    const Due due = *waiting_;
    waiting_.reset();

    const bool mayHold = due.onCover || isNonAlarm(due.effect);
    // The timer ran on during the wait, so its position is checked again. A paused break does not
    // drop the effect here, as pausingClears is false.
    if (hasMovedOn(engine, mayHold, false))
        return;
    switch (end) {
    case WaitEnd::play:
        playEffect(due);
        break;
    case WaitEnd::skip:
        break;
    case WaitEnd::atBreak:
        // An alarm outside the cover gets here only before the break, as hasMovedOn() has already
        // dropped it in one. Other effects play at once in a running break, or are held for the
        // batch that starts it.
        if (!mayHold) {
            qCInfo(Log::effects()).noquote()
                << QStringLiteral("%1 dropped: an alarm does not wait for the break").arg(Log::qstr(due.name()));
        } else if (isBreak(engine.phase()) && !engine.isDone()) {
            playEffect(due);
        } else {
            qCInfo(Log::effects()).noquote()
                << QStringLiteral("%1 held until the break starts").arg(Log::qstr(due.name()));
            heldForBreak_ = due;
        }
        break;
    }
}

// Pending effects go first, so nothing is left to play after the shows end. Previews and shortcut
// shows stay on the stage.
void EffectDirector::callStarted()
{
    clearPending();
    if (realShowPresent())
        stage_.stop("a call started");
    if (coverShowing())
        cover->end(true);
}

void EffectDirector::tryIt(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler)
{
    // The cover is offered the effect first. The stage is cleared only once tryOut() has accepted;
    // otherwise the try plays on the stage.
    if (cover && !cover->isShowing() && cover->tryOut(effect, displayID, simpler)) {
        if (stage_.hasShow())
            stage_.stop("Try It on the cover");
        return;
    }
    tryEffect(effect, displayID, simpler);
}

void EffectDirector::tryEffect(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler)
{
    if (coverShowing()) {
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("%1 not tried: the break's cover is showing").arg(Log::qstr(toString(effect)));
        return;
    }
    playing_ = effect;
    // `simpler` rules the capture out without asking for the permission. The preview mark keeps
    // realShowPresent() false, so a timer that moves on or a call does not treat this as its show.
    startOnStage(effect, displayID, !simpler && capture_.preflight(), true, false, false);
}

// Works as a switch: a press ends a cover preview or a playing show, and only otherwise starts
// one. While the break's cover shows, a press does nothing.
void EffectDirector::playFromShortcut()
{
    if (cover) {
        if (cover->isShowing())
            return;
        if (cover->previewShowing()) {
            cover->endPreview();
            return;
        }
    }
    if (stage_.isPlaying()) {
        stage_.stop("shortcut");
        return;
    }
    ScreenEffect effect = preferences_.screenEffect();
    if (preferences_.screenEffectRandom()) {
        screenRecording_.refresh();
        const auto candidates = ShuffleBag::eligibleEffects(
            screenRecording_.status() == ScreenRecordingStatus::allowed, accessibility().reduceMotion);
        // Avoids a repeat through lastTriedRandom and leaves the bag alone, so shortcut plays do
        // not use up the timer's random round.
        const auto pick = randomEffectAvoiding(candidates, lastTriedRandom, randomSource());
        if (!pick)
            return;
        lastTriedRandom = pick;
        effect = *pick;
    }
    startOnStage(effect, std::nullopt, capture_.preflight(), false, true, true);
}

// True only for a show that the timer started.
bool EffectDirector::realShowPresent() const
{
    return stage_.hasShow() && !stage_.showIsPreview() && !stage_.showIsByShortcut();
}

} // namespace quillet
