// Desktop notifications over the session bus (org.freedesktop.Notifications).
// The freedesktop service shows banners at once and cannot plan one ahead, so
// planned banners are not posted yet; closing the shown ones works.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/notifications.h"

namespace quillet {

class DbusNotifications final : public Notifications {
public:
    // Permission means: a notification service answers on the session bus.
    // Sounds are allowed when it lists the "sound" capability.
    void requestPermission(std::function<void(Expected<NotificationPermission, NotificationError>)> done) override;
    void schedule(const NotificationRequest& request) override;
    void cancelPending(const std::vector<std::string>& ids) override;
    void removeAllPending() override;
    void removeAllDelivered() override;

private:
    // Identifiers the service gave the banners we showed.
    std::vector<std::uint32_t> shown_;
};

} // namespace quillet
