// Announces the end of every timed phase. For the running phase one silent
// banner waits with the notification centre, due at the phase's end; the
// program plays the chime itself, at a focus's chime mark 5 s before its end
// and at a break's end. A phase that ends with nothing waiting gets its
// banner at once.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/focus_clock.h"
#include "core/focus_event.h"
#include "core/random_pick.h"
#include "core/shuffle_bag.h"
#include "core/task.h"
#include "platform/notifications.h"
#include "platform/sound_player.h"
#include "signals/alert_action.h"
#include "signals/alert_planner.h"
#include "signals/chime.h"
#include "signals/chime_draw.h"
#include "signals/notification_access.h"
#include "signals/notification_presenter.h"
#include "signals/system_notifications.h"
#include "timer/reminder_words.h"
#include "timer/timer_controller.h"

namespace quillet {

class Preferences;

class Alerts : public QObject {
    Q_OBJECT

public:
    using IsQuiet = std::function<bool()>;
    using Words = std::function<std::optional<ReminderWords>()>;

    // Identifiers of the phase-end banners start with this.
    static constexpr std::string_view kRequestPrefix = "phase-end-";
    static constexpr std::string_view kThread = "timer";

    // `isQuiet`: true while a call goes on; `words`: the break-reminder
    // wording, none in the pomodoro mode. Withdraws every waiting banner and
    // reads the notification access on the next turn.
    Alerts(Preferences& preferences, TimerController& timer, Notifications& server, SoundPlayer& player,
        FocusClockPtr clock, Schedule schedule, IsQuiet isQuiet, Words words, QObject* parent = nullptr);
    ~Alerts() override;

    const NotificationAccess& access() const { return access_; }
    // Observers hear only a change.
    void setAccess(const NotificationAccess& access);
    // Reads the access again; a changed answer is logged and stored.
    void refreshAccess();
    // The first accepted start asks for the access.
    void askForAccess();

    void handleEvents(const FocusEvents& events);
    void systemChanged(TimerController::SystemChange change);
    // The user's chime now, whatever the sound setting or a call: the chosen
    // one, or a random one other than the one tried last.
    void tryChime();
    void perform(const std::vector<AlertAction>& actions);
    // Closes the banners already shown; the waiting one stays.
    void removeAllDelivered();
    // What isQuiet reads has changed (a call began or ended).
    void quietChanged() { watch(); }

    AlertPlanner& planner() { return planner_; }
    Chime& chime() { return chime_; }
    SystemNotifications& notifications() { return notifications_; }
    // The identifier of the banner handed over by the last schedule.
    const std::optional<std::string>& waitingID() const { return waitingID_; }
    // The random chime picked for the coming alert and not yet used up.
    const std::optional<ShuffleBag::Draw<std::string>>& pendingDraw() const { return draw_.pending; }

    // The random picks; the process's own source when empty.
    RandomIndex random;

Q_SIGNALS:
    void accessChanged();

private:
    // What the watcher compares.
    struct Inputs {
        bool soundOn = false;
        std::optional<std::string> selection;
        std::int64_t revision = 0;
        NotificationAccess access;
        bool operator==(const Inputs&) const = default;
    };

    AlertPlanner::Delivery delivery() const;
    std::optional<PhaseAlert> nextAlert();
    std::string pickChime();
    void replan();
    Inputs inputs() const;
    // The watcher runs on a later turn, so it always sees a batch after
    // handleEvents has dealt with it.
    void watch();
    void runWatcher();
    NotificationRequest request(AlertKind kind) const;
    void add(const NotificationRequest& request, std::optional<Duration> after);
    RandomIndex randomSource() const { return random ? random : RandomIndex(systemRandomIndex); }

    NotificationAccess access_ = NotificationAccess::notAsked();
    Preferences& preferences_;
    TimerController& timer_;
    IsQuiet isQuiet_;
    Words words_;
    Chime chime_;
    NotificationPresenter presenter_;
    SystemNotifications notifications_;
    AlertPlanner planner_;
    ChimeDraw draw_;
    std::optional<std::string> lastTried_;
    std::optional<std::string> waitingID_;
    Inputs watched_;
    bool watchQueued_ = false;
};

} // namespace quillet
