#include "app/timer_fan_out.h"

#include <QPointer>

#include "effects/effect_director.h"
#include "notch/breadcrumb.h"
#include "platform/announcer.h"
#include "platform/log.h"
#include "signals/alerts.h"
#include "telemetry/usage_reporter.h"
#include "timer/timer_display.h"
#include "updates/update_service.h"

namespace quillet {

TimerFanOut::TimerFanOut(Services services) : QObject(nullptr), services_(std::move(services)) {}

void TimerFanOut::markAnnounced()
{
    const FocusEngine& engine = services_.timer.engine();
    lastAnnounced_ = AnnouncedState {engine.phase(), engine.isDone()};
}

void TimerFanOut::handleTimerEvents(const FocusEvents& events, bool atLaunch)
{
    announcePhaseChange();
    services_.alerts.handleEvents(events);
    const FocusEngine engine = services_.timer.engine();
    services_.effects.handleFocusEvents(events, engine);
    // Break-reminder work stretches are neither noted nor recorded.
    if (services_.isPomodoro())
        services_.breadcrumb.handle(events, engine);
    if (!atLaunch)
        storeRounds(events);
    if (UpdateService* updates = services_.updates)
        updates->focusEnded(events);
    countUsage(events);
    if (services_.timer.engine().phase() == FocusPhase::idle && services_.startReminder) {
        // On a later turn: the reminder's next stretch gets a batch of its own.
        QMetaObject::invokeMethod(this, services_.startReminder, Qt::QueuedConnection);
    }
}

void TimerFanOut::storeRounds(const FocusEvents& events)
{
    if (services_.isPomodoro()) {
        services_.stats.record(events, handoff());
        return;
    }
    for (const FocusEvent& event : events)
        if (event.kind == FocusEvent::Kind::sessionRecorded && event.record)
            services_.timer.releaseRound(*event.record);
}

void TimerFanOut::storePendingRounds()
{
    const std::vector<SessionRecord> pending = services_.timer.pendingRounds();
    if (pending.empty())
        return;
    if (services_.isPomodoro()) {
        services_.stats.recordOnce(pending, handoff());
        return;
    }
    for (const SessionRecord& record : pending)
        services_.timer.releaseRound(record);
}

Stats::Handoff TimerFanOut::handoff() const
{
    Stats::Handoff handoff;
    handoff.before = [written = services_.timer.snapshotWritten()] { written.wait(); };
    QPointer<TimerController> timer(&services_.timer);
    handoff.stored = [timer](const SessionRecord& record) {
        if (timer)
            timer->releaseRound(record);
    };
    return handoff;
}

void TimerFanOut::handleSystemChange(TimerController::SystemChange change)
{
    using C = TimerController::SystemChange;
    services_.alerts.systemChanged(change);
    // After a sleep or a clock change the day's totals may belong to another day.
    if (change == C::woke || change == C::clockChanged)
        services_.stats.refresh();
}

void TimerFanOut::announcePhaseChange()
{
    const FocusEngine& engine = services_.timer.engine();
    const AnnouncedState now {engine.phase(), engine.isDone()};
    if (lastAnnounced_ && *lastAnnounced_ == now)
        return;
    lastAnnounced_ = now;
    const auto words = services_.reminderWords();
    // The spoken text does not depend on the day's progress.
    const TimerDisplay display(engine, 0, 1, words ? &*words : nullptr);
    const QString text = display.announcement();
    qCDebug(Log::app()).noquote() << QStringLiteral("Announcing: %1").arg(text);
    services_.announcer.announce(text);
}

void TimerFanOut::countUsage(const FocusEvents& events)
{
    UsageReporter* usage = services_.usage ? services_.usage() : nullptr;
    if (!usage)
        return;
    for (const FocusEvent& event : events) {
        switch (event.kind) {
        case FocusEvent::Kind::sessionRecorded:
            if (services_.isPomodoro() && event.record && event.record->ending == PhaseEnding::completed)
                usage->countFocusRound();
            break;
        case FocusEvent::Kind::phaseEnded:
            if (event.phase != FocusPhase::shortBreak && event.phase != FocusPhase::longBreak)
                break;
            if (event.ending == PhaseEnding::completed)
                usage->countBreakEnd(false);
            else if (event.ending == PhaseEnding::skipped)
                usage->countBreakEnd(true);
            break;
        default:
            break;
        }
    }
}

} // namespace quillet
