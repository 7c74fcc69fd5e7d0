// Notifications kept in lists; a permission request waits until answered by hand.
#pragma once

#include <string>
#include <vector>

#include "platform/notifications.h"

namespace quillet {

class FakeNotifications final : public Notifications {
public:
    using Answer = Expected<NotificationPermission, NotificationError>;

    void requestPermission(std::function<void(Answer)> done) override { waiting.push_back(std::move(done)); }
    void schedule(const NotificationRequest& request) override;
    void cancelPending(const std::vector<std::string>& ids) override;
    void removeAllPending() override { pending.clear(); }
    void removeAllDelivered() override { ++deliveredRemovals; }

    // Answers every waiting request.
    void answer(const Answer& result);

    std::vector<NotificationRequest> pending;
    std::vector<std::function<void(Answer)>> waiting;
    int deliveredRemovals = 0;
};

} // namespace quillet
