#include "app/timer_fan_out.h"

#include <QPointer>

#include "app/app_model.h"
#include "platform/log.h"
#include "timer/timer_display.h"

namespace quillet {

TimerFanOut::TimerFanOut(AppModel& model) : QObject(nullptr), model_(model) {}

void TimerFanOut::markAnnounced()
{
    const FocusEngine& engine = model_.timer().engine();
    lastAnnounced_ = AnnouncedState {engine.phase(), engine.isDone()};
}

void TimerFanOut::handleTimerEvents(const FocusEvents& events, bool atLaunch)
{
    announcePhaseChange();
    model_.alerts().handleEvents(events);
    const FocusEngine engine = model_.timer().engine();
    model_.effects().handleFocusEvents(events, engine);
    // Break-reminder work stretches are neither noted nor recorded.
    if (model_.isPomodoro()) {
        model_.breadcrumb().handle(events, engine);
        if (atLaunch)
            model_.stats().recordOnce(events);
        else
            model_.stats().record(events);
    }
    if (UpdateService* updates = model_.updates())
        updates->focusEnded(events);
    countUsage(events);
    if (model_.timer().engine().phase() == FocusPhase::idle) {
        // On a later turn: the reminder's next stretch gets a batch of its own.
        QPointer<AppModel> model(&model_);
        QMetaObject::invokeMethod(
            &model_,
            [model] {
                if (model)
                    model->startReminder();
            },
            Qt::QueuedConnection);
    }
}

void TimerFanOut::handleSystemChange(TimerController::SystemChange change)
{
    using C = TimerController::SystemChange;
    model_.alerts().systemChanged(change);
    // After a sleep or a clock change the day's totals may belong to another day.
    if (change == C::woke || change == C::clockChanged)
        model_.stats().refresh();
}

void TimerFanOut::announcePhaseChange()
{
    const FocusEngine& engine = model_.timer().engine();
    const AnnouncedState now {engine.phase(), engine.isDone()};
    if (lastAnnounced_ && *lastAnnounced_ == now)
        return;
    lastAnnounced_ = now;
    const auto words = model_.modes().reminderWords();
    // The spoken text does not depend on the day's progress.
    const TimerDisplay display(engine, 0, 1, words ? &*words : nullptr);
    const QString text = display.announcement();
    qCDebug(Log::app()).noquote() << QStringLiteral("Announcing: %1").arg(text);
    model_.platform_.announcer->announce(text);
}

void TimerFanOut::countUsage(const FocusEvents& events)
{
    UsageReporter* usage = model_.usage();
    if (!usage)
        return;
    for (const FocusEvent& event : events) {
        switch (event.kind) {
        case FocusEvent::Kind::sessionRecorded:
            if (model_.isPomodoro() && event.record && event.record->ending == PhaseEnding::completed)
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
