// A notification server driven by hand: it records what was posted and
// closed, and answers at once unless told to hold its answers.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/notifications.h"

namespace quillet {

class FakeNotifications final : public Notifications {
public:
    struct Posted {
        std::uint32_t id;
        NotificationContent content;
    };

    FakeNotifications();

    void askServer(std::function<void(ServerAnswer)> done) override;
    void post(const NotificationContent& content, std::function<void(PostAnswer)> done) override;
    void close(std::uint32_t id) override;

    // Answers every held question and post, in order.
    void answerHeld();
    // The user dismissed a banner.
    void dismiss(std::uint32_t id);
    // Posted and neither closed nor dismissed.
    std::vector<Posted> showing() const;

    // None: nobody serves notifications.
    std::optional<NotificationServer> server;
    // Questions fail with this while set, even with a server.
    std::optional<NotificationFailure> askFailing;
    // Posts fail with this while set.
    std::optional<NotificationFailure> failing;
    // While true, questions (or posts) wait for answerHeld().
    bool holdQuestions = false;
    bool holdPosts = false;

    int questions = 0;
    std::vector<Posted> posted;
    // Closed by the program.
    std::vector<std::uint32_t> closed;
    std::vector<std::uint32_t> dismissed;

private:
    void answer(bool hold, const std::function<void()>& reply);

    std::vector<std::function<void()>> held_;
    std::uint32_t nextID_ = 1;
};

} // namespace quillet
