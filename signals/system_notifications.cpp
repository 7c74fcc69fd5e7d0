/*
 * Keeps a banner by its identifier in waiting_ while a delay runs, then in shown_ from the post
 * until it is closed or the post fails. The task started by add() hands the request to deliver(),
 * which asks the presenter and posts. The server answers later with its own number, which closing
 * needs, so a removal made before that answer is only marked and carried out when the number
 * arrives.
 */
#include "signals/system_notifications.h"

#include <QString>

#include "platform/log.h"
#include "signals/notification_presenter.h"

namespace quillet {

SystemNotifications::SystemNotifications(Notifications& server, Schedule schedule)
    : server_(server)
    , schedule_(std::move(schedule))
{
    std::weak_ptr<bool> alive = alive_;
    server_.onClosed = [this, alive](std::uint32_t id) {
        if (alive.expired())
            return;
        // The server reports its own number, not the identifier, so entries are searched by value.
        // One still without a number matches nothing.
        std::erase_if(shown_, [id](const auto& entry) { return entry.second.serverID == id; });
    };
}

SystemNotifications::~SystemNotifications() { server_.onClosed = nullptr; }

void SystemNotifications::access(std::function<void(NotificationAccess)> done)
{
    server_.askServer([done = std::move(done)](const Notifications::ServerAnswer& answer) {
        done(answer ? NotificationAccess::allowed(true) : NotificationAccess::denied());
    });
}

void SystemNotifications::requestAccess(std::function<void(NotificationAccess)> done)
{
    server_.askServer([done = std::move(done)](const Notifications::ServerAnswer& answer) {
        // A desktop without a server is logged as a plain "not allowed", other errors as warnings.
        // Both end as denied.
        if (answer || answer.error().error == NotificationError::noServer) {
            qCInfo(Log::sound()).noquote()
                << QStringLiteral("Notifications %1")
                       .arg(answer ? QStringLiteral("allowed") : QStringLiteral("not allowed"));
        } else {
            qCWarning(Log::sound()).noquote()
                << QStringLiteral("Notification permission failed: %1").arg(Log::qstr(answer.error().text()));
        }
        done(answer ? NotificationAccess::allowed(true) : NotificationAccess::denied());
    });
}

void SystemNotifications::reportAddFailure(const std::optional<NotificationFailure>& failure)
{
    if (failure)
        qCWarning(Log::sound()).noquote()
            << QStringLiteral("Notification not set up: %1").arg(Log::qstr(failure->text()));
}

void SystemNotifications::add(const NotificationRequest& request, std::optional<Duration> after, Completion completion)
{
    // A request under a known identifier replaces the waiting one.
    waiting_.erase(request.id);
    if (!after) {
        deliver(request, std::move(completion));
        return;
    }
    const std::string id = request.id;
    Waiting entry {request, std::move(completion), {}};
    // The task carries only the identifier and looks the entry up when due, so a request removed
    // meanwhile posts nothing.
    entry.task = Task::start(schedule_, *after, kTolerance, [this, id] {
        auto found = waiting_.find(id);
        if (found == waiting_.end())
            return;
        Waiting due = std::move(found->second);
        // The entry leaves the map before the post, so one that the completion adds under the same
        // identifier is not erased afterwards.
        waiting_.erase(found);
        deliver(std::move(due.request), std::move(due.completion));
    });
    waiting_.insert_or_assign(id, std::move(entry));
}

void SystemNotifications::deliver(NotificationRequest request, Completion completion)
{
    // A banner the presenter holds back counts as a success: the completion gets no failure, and
    // shown_ gets no entry.
    if (presenter && !presenter->willPresent(request).banner) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    const std::string id = request.id;
    // Recorded before the post, so that a removal made before the answer finds an entry to mark.
    shown_[id] = Shown {};
    std::weak_ptr<bool> alive = alive_;
    server_.post(request.content,
        [this, alive, id, completion = std::move(completion)](const Notifications::PostAnswer& answer) {
            if (alive.expired())
                return;
            auto found = shown_.find(id);
            if (!answer) {
                if (found != shown_.end())
                    shown_.erase(found);
            } else if (found == shown_.end() || found->second.withdrawn) {
                if (found != shown_.end())
                    shown_.erase(found);
                // The banner was taken back while its post was under way, and only now is there a
                // number to close it by. The completion below still reports a success.
                server_.close(*answer);
            } else {
                found->second.serverID = *answer;
            }
            if (completion)
                completion(answer ? std::nullopt : std::optional<NotificationFailure>(answer.error()));
        });
}

void SystemNotifications::removePending(const std::string& id)
{
    if (waiting_.erase(id) > 0)
        return;
    // Its wait already posted it: take the banner away.
    auto found = shown_.find(id);
    if (found == shown_.end())
        return;
    if (!found->second.serverID) {
        found->second.withdrawn = true;
        return;
    }
    const std::uint32_t serverID = *found->second.serverID;
    // Erased before the close, so a report that comes back during the call finds nothing left to
    // erase.
    shown_.erase(found);
    server_.close(serverID);
}

// Each dropped entry takes its completion with it, uncalled. Banners already posted stay.
void SystemNotifications::removeAllPending() { waiting_.clear(); }

void SystemNotifications::removeAllDelivered()
{
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!it->second.serverID) {
            it->second.withdrawn = true;
            ++it;
            continue;
        }
        const std::uint32_t serverID = *it->second.serverID;
        it = shown_.erase(it);
        server_.close(serverID);
    }
}

std::vector<std::string> SystemNotifications::pendingIDs() const
{
    std::vector<std::string> ids;
    for (const auto& entry : waiting_)
        ids.push_back(entry.first);
    return ids;
}

} // namespace quillet
