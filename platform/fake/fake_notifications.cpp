/*
 * Turns each question and post into a reply that runs at once or waits in a queue. The outcome is
 * decided when the reply runs, so a server or failure changed while it waits still counts. Closing
 * and dismissing only add ids to lists; the posts themselves stay recorded.
 */
#include "platform/fake/fake_notifications.h"

#include <algorithm>

namespace quillet {

FakeNotifications::FakeNotifications() : server(NotificationServer {"fake", "quillet", "1", {"body"}}) {}

void FakeNotifications::answer(bool hold, const std::function<void()>& reply)
{
    if (hold)
        held_.push_back(reply);
    else
        reply();
}

void FakeNotifications::askServer(std::function<void(ServerAnswer)> done)
{
    ++questions;
    answer(holdQuestions, [this, done = std::move(done)] {
        if (askFailing)
            done(unexpected(*askFailing));
        else if (server)
            done(*server);
        else
            done(unexpected(NotificationFailure {NotificationError::noServer, {}}));
    });
}

void FakeNotifications::post(const NotificationContent& content, std::function<void(PostAnswer)> done)
{
    // The content is copied into the reply, since a held reply can run after the caller's
    // reference is gone.
    answer(holdPosts, [this, content, done = std::move(done)] {
        if (!server) {
            done(unexpected(NotificationFailure {NotificationError::noServer, {}}));
            return;
        }
        if (failing) {
            done(unexpected(*failing));
            return;
        }
        // Only a successful post takes an id: if the first post fails, the next success still gets
        // 1.
        const std::uint32_t id = nextID_++;
        posted.push_back({id, content});
        done(id);
    });
}

void FakeNotifications::close(std::uint32_t id)
{
    closed.push_back(id);
    // An id that was never posted is recorded but not announced, unlike dismiss(), which announces
    // any id.
    const bool known = std::any_of(posted.begin(), posted.end(), [&](const Posted& p) { return p.id == id; });
    if (known && onClosed)
        onClosed(id);
}

void FakeNotifications::answerHeld()
{
    // The queue is emptied before the replies run, so a reply that asks or posts again under hold
    // waits for the next answerHeld() and doesn't disturb this loop.
    auto replies = std::move(held_);
    held_.clear();
    for (auto& reply : replies)
        reply();
}

void FakeNotifications::dismiss(std::uint32_t id)
{
    dismissed.push_back(id);
    if (onClosed)
        onClosed(id);
}

std::vector<FakeNotifications::Posted> FakeNotifications::showing() const
{
    std::vector<Posted> out;
    for (const auto& p : posted)
        if (std::find(closed.begin(), closed.end(), p.id) == closed.end()
            && std::find(dismissed.begin(), dismissed.end(), p.id) == dismissed.end())
            out.push_back(p);
    return out;
}

} // namespace quillet
