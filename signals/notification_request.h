// One banner handed to the notification centre, named by the program.
#pragma once

#include <string>

#include "platform/notifications.h"

namespace quillet {

struct NotificationRequest {
    std::string id;
    NotificationContent content;
    bool operator==(const NotificationRequest&) const = default;
};

} // namespace quillet
