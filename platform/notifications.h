// The desktop's notifications: the phase-end banner planned ahead, and the
// ones already shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/wall_date.h"

namespace quillet {

struct NotificationRequest {
    std::string id;
    std::string title;
    std::string body;
    WallDate fireAt;
    // The chime file to play with the banner; none for a silent one.
    std::optional<std::string> soundFile;
    bool operator==(const NotificationRequest&) const = default;
};

struct NotificationPermission {
    bool granted = false;
    bool soundsAllowed = false;
};

enum class NotificationError { noService, failed };

inline std::string_view describe(NotificationError error)
{
    switch (error) {
    case NotificationError::noService: return "no notification service";
    case NotificationError::failed: return "the notification service failed";
    }
    return "unknown notification error";
}

class Notifications {
public:
    virtual ~Notifications() = default;
    // Asks whether the program may notify; `done` runs later on the main thread.
    virtual void requestPermission(std::function<void(Expected<NotificationPermission, NotificationError>)> done) = 0;
    virtual void schedule(const NotificationRequest& request) = 0;
    virtual void cancelPending(const std::vector<std::string>& ids) = 0;
    virtual void removeAllPending() = 0;
    // Withdraws every banner of the program already shown; planned ones stay.
    virtual void removeAllDelivered() = 0;
};

} // namespace quillet
