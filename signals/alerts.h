// Phase-end notifications and chimes. Keeps one banner planned for the end of
// the running phase, plays the chime when a phase ends, and follows sleep and
// clock changes.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/focus_event.h"
#include "platform/notifications.h"
#include "platform/sound_player.h"
#include "signals/alert_planner.h"
#include "signals/chime.h"
#include "signals/notification_access.h"
#include "timer/reminder_words.h"
#include "timer/timer_controller.h"

namespace quillet {

class Preferences;

class Alerts : public QObject {
    Q_OBJECT

public:
    using IsQuiet = std::function<bool()>;
    using Words = std::function<std::optional<ReminderWords>()>;

    // Withdraws every pending notification of the program (a banner planned by
    // an earlier run belongs to a timer that is gone).
    Alerts(Preferences& preferences, TimerController& timer, Notifications& notifications, SoundPlayer& player,
        IsQuiet isQuiet, Words words, QObject* parent = nullptr);

    const NotificationAccess& access() const { return access_; }
    // Asks the desktop; the answer arrives later on the main thread.
    void requestAccess();

    void handleEvents(const FocusEvents& events);
    void systemChanged(TimerController::SystemChange change);
    // The user's chime now: the chosen one, or a random one other than the last.
    void tryChime();

    AlertPlanner& planner() { return planner_; }
    void perform(const std::vector<AlertPlanner::Action>& actions);
    // Withdraws the banners already shown; the planned one stays.
    void removeAllDelivered();

    Chime& chime() { return chime_; }

    // Picks a random chime identifier other than the last; set by the owner.
    // Without it the first identifier that differs from the last is taken.
    std::function<std::optional<std::string>(const std::vector<std::string>&, const std::optional<std::string>&)>
        randomChime;

Q_SIGNALS:
    void accessChanged();
    void changed();

private:
    // The banner for the end of the running phase; none when nothing counts down.
    std::optional<NotificationRequest> comingAlert() const;
    void replan();
    std::string pickRandomChime();

    Preferences& preferences_;
    TimerController& timer_;
    Notifications& notifications_;
    IsQuiet isQuiet_;
    Words words_;
    Chime chime_;
    AlertPlanner planner_;
    NotificationAccess access_;
    // The chime settled for the coming alert, so banner and sound agree.
    std::optional<std::string> comingChime_;
};

} // namespace quillet
