/*
 * Decides whether a due screen effect plays, waits or is skipped, and tells the timer when the
 * user goes away and comes back. Both jobs judge a Reading, which joins input times, call signals
 * and video. An effect told to wait is looked at again until endWait or dropWaitingEffect ends it;
 * absence is checked by checkAway after timer, setting and signal changes and at scheduled looks.
 * Calls to the outside go through raise, which holds them back while a question of the director is
 * being answered.
 */
#include "signals/smart_pause.h"

#include <QStringList>

#include <algorithm>

#include "preferences/preferences.h"
#include "core/focus_engine.h"
#include "platform/log.h"
#include "timer/timer_controller.h"

namespace quillet {

namespace {

QString reasonsText(const WaitReasons& reasons)
{
    QStringList names;
    for (WaitReason reason : reasons)
        names << Log::qstr(toString(reason));
    return names.join(QStringLiteral(", "));
}

// One tenth of `d`.
Duration tenth(Duration d) { return Duration::fromAttoseconds(d.attoseconds() / 10); }

void info(const QString& line) { qCInfo(Log::smartPause()).noquote() << line; }

} // namespace

// The order of the tests is the rule: a call outranks everything, then recent input makes the
// effect wait, and only a wait that has reached kWaitLimit gives up on a quiet moment. From then
// on the effect plays if a break is running and is otherwise put off to the next one.
SmartPause::Decision SmartPause::decide(const Reading& reading, Duration waited, bool breakRunning)
{
    if (reading.call)
        return {Decision::Kind::skipForCall, {}};
    WaitReasons reasons;
    // Dictation counts as typing however long the keyboard has been idle.
    if (reading.speechOnly || reading.sinceTyping < kInputWindow)
        reasons.insert(WaitReason::typing);
    if (reading.sinceClicking < kInputWindow)
        reasons.insert(WaitReason::clicking);
    if (reasons.empty())
        return {Decision::Kind::play, {}};
    if (waited < kWaitLimit)
        return {Decision::Kind::wait, std::move(reasons)};
    return {breakRunning ? Decision::Kind::play : Decision::Kind::atBreak, {}};
}

// Picks the earliest moment at which decide could answer differently: the end of the wait limit or
// the latest input leaving the window, but no later than kLongestWaitLook. If the last key was 3 s
// ago and the last click 1 s ago, the click counts, and the window has its length less 1 s to run.
Duration SmartPause::lookInterval(const Reading& reading, Duration waited)
{
    // A look can come after the limit has passed; the rest is then zero, not negative.
    const Duration left = std::max(kWaitLimit - waited, Duration::zero());
    Duration interval = std::min(kLongestWaitLook, left);
    // Dictation leaves no input that could age out of the window.
    if (!reading.speechOnly)
        interval = std::min(interval, kInputWindow - std::min(reading.sinceTyping, reading.sinceClicking));
    // The floor keeps input that is about to leave the window from causing looks in quick
    // succession.
    return std::max(interval, kShortestWaitLook);
}

// Works on whole seconds, with negative durations shown as zero: 45 s gives "45s", 120 s gives
// "2m" and 125 s gives "2m 5s".
QString SmartPause::durationText(Duration duration)
{
    const std::int64_t total = std::max<std::int64_t>(duration.wholeSeconds(), 0);
    const std::int64_t minutes = total / 60;
    const std::int64_t seconds = total % 60;
    if (minutes == 0)
        return QStringLiteral("%1s").arg(seconds);
    if (seconds == 0)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1m %2s").arg(minutes).arg(seconds);
}

// Only stores its parts. Until start has connected the watchers, inputsMayHaveChanged returns at
// once. Both signals must be present, since the destructor stops them without a test.
SmartPause::SmartPause(Preferences& preferences, TimerController& timer, std::shared_ptr<const InputIdleReading> input,
    std::shared_ptr<const VideoReading> video, std::unique_ptr<InUseSignal> cameraSignal,
    std::unique_ptr<InUseSignal> microphoneSignal, FocusClockPtr clock, Schedule schedule, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , timer_(timer)
    , input_(std::move(input))
    , cameraSignal_(std::move(cameraSignal))
    , microphoneSignal_(std::move(microphoneSignal))
    , videoSignal_(std::move(video))
    , clock_(std::move(clock))
    , schedule_(std::move(schedule))
{
}

SmartPause::~SmartPause()
{
    for (const auto& c : watches_)
        disconnect(c);
    // Their handlers point at us.
    cameraSignal_->stop();
    microphoneSignal_->stop();
}

// MARK: Watching the inputs

SmartPause::Inputs SmartPause::inputs() const
{
    // What refresh depends on, as one comparable value. Of the waiting effect only its presence
    // counts, because that alone can keep the signals listening in an idle phase.
    return {timer_.revision(), preferences_.smartPause(), preferences_.awayMinutes(), effectWaitingSince_.has_value()};
}

// Can be called again: the old connections are dropped first, so a change is not handled twice,
// and clearing watched_ makes the next watch refresh even if the inputs are the same.
void SmartPause::start()
{
    refresh();
    for (const auto& c : watches_)
        disconnect(c);
    watches_.clear();
    watched_.reset();
    watches_.push_back(connect(&timer_, &TimerController::changed, this, [this] { inputsMayHaveChanged(); }));
    watches_.push_back(connect(&preferences_, &Preferences::settingChanged, this, [this](Setting setting) {
        if (setting == Setting::smartPause || setting == Setting::awayMinutes)
            inputsMayHaveChanged();
    }));
    inputsMayHaveChanged();
}

void SmartPause::inputsMayHaveChanged()
{
    // Empty watches mean not started. A pending turn already covers this change too, so a burst of
    // changes leads to one watch.
    if (watches_.empty() || watcher_.pending())
        return;
    // On the next turn: the timer's listeners hear a batch before we act on it,
    // and an absence we report never lands inside the timer's own report.
    watcher_ = Task::start(schedule_, Duration::zero(), Duration::zero(), [this] { watch(); });
}

void SmartPause::watch()
{
    const Inputs now = inputs();
    if (watched_ && *watched_ == now)
        return;
    watched_ = now;
    refresh();
}

void SmartPause::refresh()
{
    const FocusEngine& engine = timer_.engine();
    listen(engine.phase() != FocusPhase::idle || effectWaitingSince_.has_value());
    // An absence that is over must lose its start before checkAway runs, or the next one would be
    // measured from the old instant.
    if (!timer_.engine().isPausedForAway())
        awayStartedAt_.reset();
    checkAway();
}

// MARK: Listening

void SmartPause::listen(bool on)
{
    if (on == listening_)
        return;
    // Set before the signals start, because MicrophoneSignal can call back from inside its start,
    // and a nested listen(true) must then find the work already under way.
    setListening(on);
    if (on) {
        cameraSignal_->start([this](bool inUse) {
            setCamera(inUse);
            signalChanged();
        });
        microphoneSignal_->start([this](bool inUse) {
            setMicrophone(inUse);
            // The callback carries only the in-use value, so the dictation state has to be fetched
            // from the signal.
            setDictating(microphoneSignal_->isSpeechOnly());
            signalChanged();
        });
        // Reads the states directly as well, since a signal whose state did not change on starting
        // has nothing to report.
        setCamera(cameraSignal_->isInUse());
        setMicrophone(microphoneSignal_->isInUse());
        setDictating(microphoneSignal_->isSpeechOnly());
        // Marks a call found here as known, so a later signal change during it does not count as a
        // new start.
        if (camera_ || microphone_)
            wasCall_ = true;
        info(QStringLiteral("Listening for calls"));
    } else {
        cameraSignal_->stop();
        microphoneSignal_->stop();
        // MicrophoneSignal stops without a callback, so the copies are reset by hand here.
        setCamera(false);
        setMicrophone(false);
        setDictating(false);
        wasCall_ = false;
        setVideo(false);
        lastBusy_.reset();
        info(QStringLiteral("Stopped listening for calls"));
    }
}

SmartPause::Reading SmartPause::read(bool refreshVideo)
{
    if (refreshVideo)
        setVideo(videoSignal_->defaultOutputIsRunning() && videoSignal_->isVideoPlaying());
    const Duration now = clock_->now();
    // A call counts as activity. If the last key was 50 min ago but the call ended 3 min ago,
    // sinceAnyInput becomes 3 min. Typing and clicking times stay untouched, so a call that has
    // ended does not make an effect wait.
    if (camera_ || microphone_ || video_)
        lastBusy_ = now;
    Reading reading;
    reading.call = camera_ || microphone_;
    reading.speechOnly = dictating_ && !camera_ && !microphone_;
    reading.sinceTyping = input_->sinceTyping();
    reading.sinceClicking = input_->sinceClicking();
    reading.sinceAnyInput = input_->sinceAnyInput();
    if (lastBusy_)
        reading.sinceAnyInput = std::min(reading.sinceAnyInput, now - *lastBusy_);
    reading.video = video_;
    return reading;
}

void SmartPause::signalChanged()
{
    // Stamped on the change to free as well, so the idle time after a call runs from its end.
    lastBusy_ = clock_->now();
    const bool call = camera_ || microphone_;
    // Camera and microphone together make one call: if the camera comes on and the microphone
    // follows, the second change finds wasCall_ set and raises nothing.
    if (call && !wasCall_) {
        info(QStringLiteral("A call started"));
        raise([this] {
            if (onCallStarted)
                onCallStarted();
        });
    }
    wasCall_ = call;
    // Looks at once, so a call that has just begun ends the wait now and not at the next scheduled
    // look.
    if (effectWaitingSince_)
        checkWaitingEffect(Duration::zero(), true);
    checkAway();
}

// MARK: The director's gate

namespace {

// Counts a question of the director while it is being answered.
class Asking {
public:
    // A count and not a flag, so a question nested in another does not lift the outer one's hold
    // on callbacks when it returns.
    explicit Asking(int& depth) : depth_(depth) { ++depth_; }
    ~Asking() { --depth_; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

private:
    int& depth_;
};

} // namespace

bool SmartPause::skipsEffectForCall()
{
    const Asking asking(asking_);
    // In an idle phase the signals may be off, and camera_ and microphone_ would then read false
    // whatever the devices do.
    listen(true);
    microphoneSignal_->refresh();
    const Reading reading = read(false);
    if (reading.call)
        info(QStringLiteral("Effect held for the break skipped: %1").arg(QStringLiteral("call")));
    return reading.call;
}

EffectVerdict SmartPause::effectVerdict(bool breakRunning)
{
    const Asking asking(asking_);
    listen(true);
    // Picks up a call that began just before the question. The change can reach signalChanged from
    // inside this call, and asking_ then keeps onCallStarted from running before the director has
    // its answer.
    microphoneSignal_->refresh();
    const Reading reading = read(false);
    const Decision decision = decide(reading, Duration::zero(), breakRunning);
    switch (decision.kind) {
    case Decision::Kind::skipForCall:
        info(QStringLiteral("Effect skipped this round: %1").arg(QStringLiteral("call")));
        return EffectVerdict::skipThisRound;
    case Decision::Kind::play:
    case Decision::Kind::atBreak: // not for a wait of zero
        return EffectVerdict::play;
    case Decision::Kind::wait:
        break;
    }
    setEffectWaitingSince(clock_->now());
    setWaitReasons(decision.reasons);
    info(QStringLiteral("Effect waits: %1").arg(reasonsText(decision.reasons)));
    // Schedules the first look and does not take it here: the director must receive the answer
    // "wait" before a WaitEnd can follow.
    checkWaitingEffect(lookInterval(reading, Duration::zero()), false);
    return EffectVerdict::wait;
}

void SmartPause::dropWaitingEffect()
{
    if (!effectWaitingSince_)
        return;
    info(QStringLiteral("Waiting effect dropped: the timer moved on"));
    effectLook_.cancel();
    setEffectWaitingSince(std::nullopt);
    setWaitReasons({});
}

// MARK: The wait

void SmartPause::checkWaitingEffect(Duration interval, bool lookNow)
{
    if (lookNow) {
        lookAtWaitingEffect();
        return;
    }
    // Gives the schedule a tenth of the interval as leeway, so 1 s for a look due in 10 s.
    effectLook_ = Task::start(schedule_, interval, tenth(interval), [this] { lookAtWaitingEffect(); });
}

void SmartPause::lookAtWaitingEffect()
{
    // The wait may have been dropped or ended since this look was arranged.
    if (!effectWaitingSince_)
        return;
    const Duration waited = clock_->now() - *effectWaitingSince_;
    const Reading reading = read(false);
    const FocusEngine& engine = timer_.engine();
    // A break that is done but still the current phase does not count as running, so a wait past
    // its limit then ends with atBreak.
    const bool breakRunning = isBreak(engine.phase()) && !engine.isDone();
    const Decision decision = decide(reading, waited, breakRunning);
    switch (decision.kind) {
    case Decision::Kind::skipForCall:
        info(QStringLiteral("Waiting effect skipped: %1").arg(QStringLiteral("call")));
        endWait(WaitEnd::skip);
        return;
    case Decision::Kind::atBreak:
        // The decision carries no reasons in this case, so the text uses those of the last look.
        // It must be written before endWait clears them.
        info(QStringLiteral("Still %1 after 2 min: the effect plays as the break starts")
                .arg(reasonsText(waitReasons_)));
        endWait(WaitEnd::atBreak);
        return;
    case Decision::Kind::play:
        info(QStringLiteral("Effect plays after waiting %1s").arg(std::max<std::int64_t>(waited.wholeSeconds(), 0)));
        endWait(WaitEnd::play);
        return;
    case Decision::Kind::wait:
        // The reasons can change during one wait, for example from typing to clicking, and
        // listeners are told of it.
        setWaitReasons(decision.reasons);
        checkWaitingEffect(lookInterval(reading, waited), false);
        return;
    }
}

// Clears the wait before reporting, so a listener that asks about a new effect from its callback
// does not have that new wait wiped out afterwards.
void SmartPause::endWait(WaitEnd end)
{
    effectLook_.cancel();
    setEffectWaitingSince(std::nullopt);
    setWaitReasons({});
    raise([this, end] {
        if (onEffectVerdict)
            onEffectVerdict(end);
    });
}

// MARK: Absence

void SmartPause::checkAway()
{
    // This check arranges its own next look where one is needed, so an earlier one must not stay
    // pending beside it.
    awayLook_.cancel();
    const FocusEngine& engine = timer_.engine();
    Reading reading = read(false);
    const Duration now = clock_->now();

    if (engine.isPausedForAway()) {
        // A pause already in force with no known start is dated back to the last activity. The
        // result is kept, so later looks measure from the same instant.
        const Duration began = awayStartedAt_ ? *awayStartedAt_ : now - reading.sinceAnyInput;
        awayStartedAt_ = began;
        const Duration away = now - began;
        // While the user is gone, both times grow together. After 600 s away, a key pressed 2 s
        // ago brings sinceAnyInput down to 2 s, and the return is reported once that plus
        // kReturnMargin is below 600 s. The margin absorbs small differences between the two
        // readings.
        if (reading.sinceAnyInput + kReturnMargin < away) {
            info(QStringLiteral("Back after %1").arg(durationText(away)));
            awayStartedAt_.reset();
            const bool countsAsBreak = preferences_.smartPause() && preferences_.awayCountsAsBreak();
            raise([this, countsAsBreak] { timer_.userCameBack(countsAsBreak); });
            return;
        }
        scheduleAwayLook(kLookWhileAway);
        return;
    }

    // No look is scheduled from here; the next check comes with a change of the timer, the
    // settings or a signal.
    if (!engine.isFocusRunning() || !preferences_.smartPause())
        return;

    const Duration limit = Duration::minutes(preferences_.awayMinutes());
    if (reading.sinceAnyInput >= limit) {
        reading = read(true);
        if (reading.video)
            info(QStringLiteral("No input, but a video is playing: not away"));
    }
    if (reading.sinceAnyInput >= limit && !reading.call && !reading.video) {
        info(QStringLiteral("Away: no input for %1").arg(durationText(reading.sinceAnyInput)));
        // Never before the focus began counting: input from before it (a break
        // that ran out while the user was gone, a relaunch) would otherwise
        // date the pause ahead of the round's own start.
        const Duration counted = timer_.realDelay(engine.elapsed()).value_or(reading.sinceAnyInput);
        // With 20 min without input but only 5 min of focus counted, idle is 5 min. If realDelay
        // gives no value, the input time stands uncapped.
        const Duration idle = std::min(reading.sinceAnyInput, counted);
        awayStartedAt_ = now - idle;
        // The start of the absence is kept on two clocks: awayStartedAt_ on clock_ for the return
        // test, and this instant on the engine's clock for the timer. The cap at elapsed keeps it
        // within the time the engine has counted.
        const Duration at = engine.clock()->now() - std::min(idle, engine.elapsed());
        raise([this, at] { timer_.userWentAway(at); });
        return;
    }
    const Duration left = limit - reading.sinceAnyInput;
    // With a limit of 5 min and the last input 2 min ago, the next look comes in 3 min, when the
    // limit could first be reached. With nothing left to count down, the fixed kBlockedAwayLook is
    // used.
    scheduleAwayLook(left > Duration::zero() ? std::max(kShortestAwayLook, left) : kBlockedAwayLook);
}

void SmartPause::scheduleAwayLook(Duration pause)
{
    // The leeway is a tenth but at least 200 ms: 6 s for a pause of 60 s, and 200 ms for one of 1
    // s.
    const Duration tolerance = std::max(tenth(pause), Duration::milliseconds(200));
    awayLook_ = Task::start(schedule_, pause, tolerance, [this] { checkAway(); });
}

// MARK: Callbacks out

void SmartPause::raise(std::function<void()> action)
{
    // Runs the action at once only if no question is open and nothing is queued. The second test
    // keeps the order, since a new action would otherwise overtake those still waiting.
    if (asking_ == 0 && raised_.empty()) {
        action();
        return;
    }
    raised_.push_back(std::move(action));
    // One pending delivery empties the whole queue, so further actions need no task of their own.
    if (!delivery_.pending())
        delivery_ = Task::start(schedule_, Duration::zero(), Duration::zero(), [this] { deliverRaised(); });
}

void SmartPause::deliverRaised()
{
    // One at a time: whatever these raise in turn queues up behind them.
    while (!raised_.empty()) {
        // Taken out of the queue before it runs, because the action may raise another one and
        // change the vector under it.
        auto action = std::move(raised_.front());
        raised_.erase(raised_.begin());
        action();
    }
}

// MARK: Observable flags

void SmartPause::setCamera(bool value)
{
    // This and the setters below drop an equal value and store a new one before emitting, so a
    // slot that reads the object sees the new state.
    if (camera_ == value)
        return;
    camera_ = value;
    emit cameraChanged(value);
}

void SmartPause::setMicrophone(bool value)
{
    if (microphone_ == value)
        return;
    microphone_ = value;
    emit microphoneChanged(value);
}

void SmartPause::setVideo(bool value)
{
    if (video_ == value)
        return;
    video_ = value;
    emit videoChanged(value);
}

void SmartPause::setListening(bool value)
{
    if (listening_ == value)
        return;
    listening_ = value;
    emit listeningChanged(value);
}

void SmartPause::setDictating(bool value)
{
    if (dictating_ == value)
        return;
    dictating_ = value;
    emit dictatingChanged(value);
}

void SmartPause::setWaitReasons(const WaitReasons& value)
{
    if (waitReasons_ == value)
        return;
    waitReasons_ = value;
    emit waitReasonsChanged();
}

void SmartPause::setEffectWaitingSince(std::optional<Duration> value)
{
    if (effectWaitingSince_ == value)
        return;
    // Only the beginning or end of a wait matters to the watcher, not a new start time; it is
    // noted before the old value is overwritten.
    const bool waitingChanged = effectWaitingSince_.has_value() != value.has_value();
    effectWaitingSince_ = value;
    emit effectWaitingSinceChanged();
    if (waitingChanged)
        inputsMayHaveChanged();
}

} // namespace quillet
