// Hands every batch of timer events and every system change to the services
// in one fixed order: the screen-reader announcement, alerts, the screen
// effects, the after-focus note and the stats (pomodoro mode only), the
// updater, the usage counts, and last the break reminder's restart.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "core/focus_event.h"
#include "timer/reminder_words.h"
#include "timer/stats.h"
#include "timer/timer_controller.h"

namespace quillet {

class Alerts;
class Announcer;
class Breadcrumb;
class EffectDirector;
class UpdateService;
class UsageReporter;

class TimerFanOut final : public QObject {
    Q_OBJECT

public:
    // What the fan-out reaches; the composition root owns all of it and
    // outlives the fan-out.
    struct Services {
        TimerController& timer;
        Alerts& alerts;
        EffectDirector& effects;
        Breadcrumb& breadcrumb;
        Stats& stats;
        Announcer& announcer;
        UpdateService* updates = nullptr;
        // Made after the fan-out; none without telemetry.
        std::function<UsageReporter*()> usage;
        std::function<bool()> isPomodoro;
        std::function<std::optional<ReminderWords>()> reminderWords;
        // Runs on a later turn of the main thread, after the batch.
        std::function<void()> startReminder;
    };

    struct AnnouncedState {
        FocusPhase phase = FocusPhase::idle;
        bool isDone = false;
        bool operator==(const AnnouncedState&) const = default;
    };

    explicit TimerFanOut(Services services);

    // Takes the engine's state as announced, so the state found at launch is not.
    void markAnnounced();
    const std::optional<AnnouncedState>& lastAnnounced() const { return lastAnnounced_; }

    // `atLaunch`: the batch the timer's restore produced before anyone
    // listened; its rounds are among the timer's pending rounds, which
    // storePendingRounds() stores.
    void handleTimerEvents(const FocusEvents& events, bool atLaunch = false);
    // At launch: the rounds the timer holds (left unconfirmed by the last run,
    // or ended by the restore) go to the stats unless stored already.
    void storePendingRounds();
    void handleSystemChange(TimerController::SystemChange change);
    void announcePhaseChange();
    void countUsage(const FocusEvents& events);

private:
    void storeRounds(const FocusEvents& events);
    // The row waits for the snapshot that holds the round and, once
    // committed, lets the timer drop it.
    Stats::Handoff handoff() const;

    Services services_;
    std::optional<AnnouncedState> lastAnnounced_;
};

} // namespace quillet
