// Hands every batch of timer events and every system change to the services
// in one fixed order: the screen-reader announcement, alerts, the screen
// effects, the after-focus note and the stats (pomodoro mode only), the
// updater, the usage counts, and last the break reminder's restart.
#pragma once

#include <QObject>

#include <optional>

#include "core/focus_event.h"
#include "timer/timer_controller.h"

namespace quillet {

class AppModel;

class TimerFanOut final : public QObject {
    Q_OBJECT

public:
    struct AnnouncedState {
        FocusPhase phase = FocusPhase::idle;
        bool isDone = false;
        bool operator==(const AnnouncedState&) const = default;
    };

    explicit TimerFanOut(AppModel& model);

    // Takes the engine's state as announced, so the state found at launch is not.
    void markAnnounced();
    const std::optional<AnnouncedState>& lastAnnounced() const { return lastAnnounced_; }

    // `atLaunch`: the batch the timer's restore produced before anyone
    // listened; its rounds may already be stored by a run that ended before
    // saving the timer, so stats keep them only once.
    void handleTimerEvents(const FocusEvents& events, bool atLaunch = false);
    void handleSystemChange(TimerController::SystemChange change);
    void announcePhaseChange();
    void countUsage(const FocusEvents& events);

private:
    AppModel& model_;
    std::optional<AnnouncedState> lastAnnounced_;
};

} // namespace quillet
