/*
 * Drives the focus engine from user commands, the wake timer, system events and away notices. What
 * the engine reports goes through handleEvents, which holds recorded rounds, saves a snapshot,
 * arms the next wake and only then tells listeners. Recorded rounds stay in pendingRounds_, and so
 * in each snapshot, until releaseRound or dropPendingRounds takes them out or the limit pushes out
 * the oldest. Snapshots are taken at once but written on saveQueue_. System events arrive only
 * after startObserving.
 */
#include "timer/timer_controller.h"

#include <algorithm>

#include "core/warped_clock.h"
#include "platform/log.h"

namespace quillet {

namespace {

std::optional<TimerSnapshot> loadFrom(TimerStateStore* store)
{
    return store ? store->load() : std::nullopt;
}

// Gives waiters a future that is ready at once when there has been no write to wait for.
std::shared_future<void> alreadyDone()
{
    std::promise<void> done;
    done.set_value();
    return done.get_future().share();
}

QString phaseName(FocusPhase phase) { return Log::qstr(toString(phase)); }

} // namespace

// Loads once, so the engine and the pending rounds come from the same snapshot. The store is
// copied, not moved, because loadFrom reads it in the same argument list, whose order of
// evaluation is not fixed.
TimerController::TimerController(FocusClockPtr clock, std::shared_ptr<TimerStateStore> store, FocusPlan plan,
    std::unique_ptr<WakeTimer> wake, std::unique_ptr<SystemEvents> systemEvents, std::unique_ptr<Activity> activity,
    QObject* parent)
    : TimerController(std::move(clock), store, std::move(plan), std::move(wake), std::move(systemEvents),
          std::move(activity), parent, loadFrom(store.get()))
{
}

// The wake timer and the activity are used without a test and must not be null; systemEvents and
// store may be.
TimerController::TimerController(FocusClockPtr clock, std::shared_ptr<TimerStateStore> store, FocusPlan plan,
    std::unique_ptr<WakeTimer> wake, std::unique_ptr<SystemEvents> systemEvents, std::unique_ptr<Activity> activity,
    QObject* parent, const std::optional<TimerSnapshot>& loaded)
    : QObject(parent)
    , store_(std::move(store))
    , wake_(std::move(wake))
    , systemEvents_(std::move(systemEvents))
    , activityService_(std::move(activity))
    , activity_(*activityService_)
    , engine_(std::move(clock), std::move(plan), loaded)
{
    // Must come before handleEvents below: that saves a new snapshot, which would otherwise
    // replace the old one without its unconfirmed rounds.
    if (loaded)
        pendingRounds_ = loaded->pendingRounds;
    wake_->onFire = [this] { tick(); };
    qCInfo(Log::timer()).noquote()
        << QStringLiteral("Restored: %1, round %2").arg(phaseName(engine_.phase())).arg(engine_.round());
    // Whatever the restore implies (a phase that ended while we were not
    // running) is logged, saved and armed now; nobody listens yet.
    launchEvents_ = engine_.advance();
    handleEvents(launchEvents_);
}

TimerController::~TimerController()
{
    // Nothing may call back into a controller being taken apart.
    wake_->onFire = nullptr;
    wake_->cancel();
    if (systemEvents_) {
        systemEvents_->onWillSleep = nullptr;
        systemEvents_->onDidWake = nullptr;
        systemEvents_->onScreensSlept = nullptr;
        systemEvents_->onScreensWoke = nullptr;
        systemEvents_->onClockChanged = nullptr;
    }
}

void TimerController::startObserving()
{
    // A second call does nothing, nor does a call without system events.
    if (!systemEvents_ || observing_)
        return;
    observing_ = true;
    systemEvents_->onWillSleep = [this] {
        qCInfo(Log::timer()).noquote() << QStringLiteral("Mac going to sleep");
        // Only the instant is noted: the wake stays armed and nothing is saved.
        sleptAt_ = engine_.clock()->now();
        systemChanged(SystemChange::willSleep);
    };
    systemEvents_->onDidWake = [this] {
        qCInfo(Log::timer()).noquote() << QStringLiteral("Mac woke up");
        // The engine catches up first, so onSystemChange sees the state after the sleep.
        noteWake();
        systemChanged(SystemChange::woke);
    };
    systemEvents_->onScreensSlept = [this] {
        qCInfo(Log::timer()).noquote() << QStringLiteral("Screens asleep: the timer carries on");
        systemChanged(SystemChange::screensSlept);
    };
    systemEvents_->onScreensWoke = [this] {
        qCInfo(Log::timer()).noquote() << QStringLiteral("Screens awake");
        systemChanged(SystemChange::screensWoke);
    };
    systemEvents_->onClockChanged = [this] {
        qCInfo(Log::timer()).noquote() << QStringLiteral("Mac clock changed");
        // The engine's clock is monotonic; only the saved dates move.
        saveSnapshot();
        systemChanged(SystemChange::clockChanged);
    };
    systemEvents_->start();
}

void TimerController::systemChanged(SystemChange change)
{
    if (onSystemChange)
        onSystemChange(change);
}

bool TimerController::perform(FocusCommand command)
{
    auto result = engine_.handle(command);
    // A refused command leaves the revision, the saved state and the wake as they were, and no
    // listener is told.
    if (!result) {
        const RejectedCommand& refusal = result.error();
        qCInfo(Log::timer()).noquote() << QStringLiteral("Ignored %1: timer is %2%3")
                                              .arg(Log::qstr(toString(refusal.command)), phaseName(refusal.phase),
                                                  refusal.isPaused ? QStringLiteral(" (paused)") : QString());
        return false;
    }
    handleEvents(result.value());
    return true;
}

void TimerController::applyPlan(const FocusPlan& plan)
{
    // Inputs may signal without altering the plan; an equal one must not raise the revision or
    // emit changed().
    if (plan == engine_.plan())
        return;
    engine_.setPlan(plan);
    ++revision_;
    qCInfo(Log::timer()).noquote() << QStringLiteral("Plan: %1/%2/%3 min, auto %4")
                                          .arg(plan.focusMinutes)
                                          .arg(plan.shortBreakMinutes)
                                          .arg(plan.longBreakMinutes)
                                          .arg(QString::fromLatin1(Log::boolText(plan.autoStartNext)));
    emit changed();
}

void TimerController::followPlan(std::function<FocusPlan()> builder, const std::vector<QObject*>& inputs)
{
    // Inputs of an earlier builder would otherwise go on calling replan(). An empty builder ends
    // the following and keeps the current plan.
    for (const auto& c : planConnections_)
        disconnect(c);
    planConnections_.clear();
    planBuilder_ = std::move(builder);
    if (!planBuilder_)
        return;
    for (QObject* input : inputs) {
        // Connected by name because a plain QObject declares no changed(); an input without that
        // signal fails at run time and its connection is not kept.
        if (auto c = connect(input, SIGNAL(changed()), this, SLOT(replan())))
            planConnections_.push_back(c);
    }
    replan();
}

void TimerController::replan()
{
    if (planBuilder_)
        applyPlan(planBuilder_());
}

// Handles an empty list too, so a wake that fired before the deadline is armed again.
void TimerController::tick() { handleEvents(engine_.advance()); }

void TimerController::userWentAway(Duration at)
{
    const bool wasAway = engine_.isPausedForAway();
    auto events = engine_.wentAway(at);
    // The away flag can change without an event and must still be saved and rescheduled; a
    // repeated notice that changes neither costs no save.
    if (!events.empty() || engine_.isPausedForAway() != wasAway)
        handleEvents(events);
}

void TimerController::userCameBack(bool countsAsBreak)
{
    const bool wasAway = engine_.isPausedForAway();
    auto events = engine_.cameBack(countsAsBreak);
    if (!events.empty() || engine_.isPausedForAway() != wasAway)
        handleEvents(events);
}

// Turns a span of the engine's clock into real time: at factor 60, 1500 s become 25 s. An overdue
// deadline gives zero, so the wake is due at once.
std::optional<Duration> TimerController::realDelay(Duration interval) const
{
    const Duration wait = std::max(interval, Duration::zero());
    auto* warped = dynamic_cast<const WarpedClock*>(engine_.clock().get());
    if (!warped)
        return wait;
    const double factor = warped->factor();
    // Written this way round so that NaN is caught along with zero and negative factors;
    // scheduleWake then arms nothing.
    if (!(factor > 0))
        return std::nullopt;
    if (factor == 1.0)
        return wait;
    // A tiny factor would overflow the 128-bit count; a century is forever here.
    const long double atto = static_cast<long double>(wait.attoseconds()) / static_cast<long double>(factor);
    // For example 1500 s is 1.5e21 attoseconds; at factor 1e-20 that becomes 1.5e41, past the
    // 128-bit limit of about 1.7e38, so the century's 3.15e27 is used.
    const long double century = static_cast<long double>(Duration::seconds(100LL * 365 * 24 * 3600).attoseconds());
    return Duration::fromAttoseconds(static_cast<Int128>(std::min(atto, century)));
}

void TimerController::handleEvents(const FocusEvents& events)
{
    for (const auto& event : events)
        qCInfo(Log::timer()).noquote() << QStringLiteral("Event: %1").arg(QString::fromStdString(event.toString()));
    // Before the save, so the snapshot that moves past a finished round also carries its record.
    // Listeners come last and may call back in, finding the wake armed and the revision raised.
    holdRounds(events);
    ++revision_;
    saveSnapshot();
    scheduleWake();
    activity_.update(engine_);
    emit changed();
    if (onChange)
        onChange(events);
}

void TimerController::scheduleWake()
{
    // Cancelled first, so that no old wake survives when there is no deadline or the clock stands
    // still.
    wake_->cancel();
    const auto deadline = engine_.nextDeadline();
    if (!deadline)
        return;
    const auto delay = realDelay(*deadline - engine_.clock()->now());
    if (!delay)
        return;
    // The deadline belongs to the engine's clock and the wake to its own, so only the remaining
    // span is carried across.
    wake_->arm(wake_->now() + *delay, kWakeTolerance);
}

void TimerController::holdRounds(const FocusEvents& events)
{
    for (const FocusEvent& event : events) {
        if (event.kind != FocusEvent::Kind::sessionRecorded || !event.record)
            continue;
        pendingRounds_.push_back(*event.record);
        // Checked after the push, so the newest round is kept and the oldest gives way.
        if (pendingRounds_.size() > kMostPendingRounds) {
            qCWarning(Log::persistence()).noquote()
                << QStringLiteral("Round %1 was never confirmed stored; the timer state no longer keeps it")
                       .arg(pendingRounds_.front().round);
            pendingRounds_.erase(pendingRounds_.begin());
        }
    }
}

void TimerController::releaseRound(const SessionRecord& record)
{
    // Takes out one equal record per call; an unknown one changes nothing and causes no save.
    const auto it = std::find(pendingRounds_.begin(), pendingRounds_.end(), record);
    if (it == pendingRounds_.end())
        return;
    pendingRounds_.erase(it);
    saveSnapshot();
}

void TimerController::dropPendingRounds()
{
    if (pendingRounds_.empty())
        return;
    pendingRounds_.clear();
    saveSnapshot();
}

std::shared_future<void> TimerController::snapshotWritten() const
{
    // Covers the latest save only. Without a store lastWrite_ is never set, and the ready future
    // is returned.
    return lastWrite_.valid() ? lastWrite_ : alreadyDone();
}

void TimerController::saveSnapshot()
{
    if (!store_)
        return;
    // Taken here, on the main thread; the queue only ever sees the value.
    TimerSnapshot snapshot = engine_.snapshot();
    snapshot.pendingRounds = pendingRounds_;
    // A promise can't be copied; behind a shared pointer the lambda holding it can.
    auto written = std::make_shared<std::promise<void>>();
    lastWrite_ = written->get_future().share();
    // Captures the store and the values but not this, so a queued write doesn't depend on the
    // controller still existing.
    saveQueue_.async([store = store_, snapshot = std::move(snapshot), written] {
        auto saved = store->save(snapshot);
        if (!saved)
            qCWarning(Log::persistence()).noquote()
                << QStringLiteral("Timer state could not be saved: %1").arg(QString::fromStdString(saved.error()));
        // Set after a failed save too: it says that the attempt is over, not that it succeeded.
        written->set_value();
    });
}

void TimerController::noteWake()
{
    if (sleptAt_) {
        const Duration slept = engine_.clock()->now() - *sleptAt_;
        // Cleared so a second wake can't count the same sleep again. Asleep at 1000 s and awake at
        // 1600 s reports 600 s once.
        sleptAt_.reset();
        auto events = engine_.slept(slept);
        if (!events.empty())
            handleEvents(events);
    }
    // Needed even when the sleep gave no events or was never noted: it advances the engine and
    // arms the wake afresh.
    tick();
}

FocusPlan TimerController::makeFocusPlan(const PlanSettings& settings, std::optional<ReminderMinutes> reminderMinutes)
{
    // Reminder minutes override the settings entirely: work 50 and rest 10 give FocusPlan(50, 10,
    // 15, 4, false), repeating for ever, whatever the user set for long breaks or automatic
    // starts.
    if (reminderMinutes) {
        FocusPlan plan(reminderMinutes->work, reminderMinutes->rest, 15, 4, false);
        plan.repeatsForever = true;
        return plan;
    }
    return FocusPlan(settings.focusMinutes, settings.breakMinutes, settings.longBreakMinutes, 4, settings.autoStartNext);
}

} // namespace quillet
