// The program's notification centre over the desktop's server. The server can
// only show a banner now, so a banner due later waits here, each under its own
// identifier with its own wait, until that wait posts it. Withdrawing a banner
// stops its wait, or closes it when it already shows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/duration.h"
#include "core/task.h"
#include "platform/notifications.h"
#include "signals/notification_access.h"
#include "signals/notification_request.h"

namespace quillet {

class NotificationPresenter;

class SystemNotifications {
public:
    // Runs once the banner was posted or could not be; none means posted.
    using Completion = std::function<void(const std::optional<NotificationFailure>&)>;

    // How late a waiting banner may be posted.
    static constexpr Duration kTolerance = Duration::milliseconds(50);

    SystemNotifications(Notifications& server, Schedule schedule);
    ~SystemNotifications();
    SystemNotifications(const SystemNotifications&) = delete;
    SystemNotifications& operator=(const SystemNotifications&) = delete;

    // Allowed (with sound) when a server answers, denied otherwise. `done`
    // runs later on the main thread.
    void access(std::function<void(NotificationAccess)> done);
    // The desktop asks nobody: this reads the access afresh and logs the answer.
    void requestAccess(std::function<void(NotificationAccess)> done);
    // The completion that logs a banner that could not be posted.
    static void reportAddFailure(const std::optional<NotificationFailure>& failure);

    // Posts the request after `after`, or now when none.
    void add(const NotificationRequest& request, std::optional<Duration> after, Completion completion);
    void removePending(const std::string& id);
    void removeAllPending();
    // Closes every banner of this run that still shows.
    void removeAllDelivered();

    // Identifiers of the banners still waiting, sorted.
    std::vector<std::string> pendingIDs() const;
    // Banners posted (or being posted) and not yet closed.
    std::size_t deliveredCount() const { return shown_.size(); }

    // Asked before every post; without one every banner shows.
    const NotificationPresenter* presenter = nullptr;

private:
    struct Waiting {
        NotificationRequest request;
        Completion completion;
        Task task;
    };
    struct Shown {
        // None while the post is on its way.
        std::optional<std::uint32_t> serverID;
        // Taken back before the server answered: close it as soon as it has a number.
        bool withdrawn = false;
    };

    void deliver(NotificationRequest request, Completion completion);

    Notifications& server_;
    Schedule schedule_;
    std::map<std::string, Waiting> waiting_;
    std::map<std::string, Shown> shown_;
    // Answers that come back after this object is gone find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillet
