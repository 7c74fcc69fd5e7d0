// Decides how a banner shows while the program is in front: as a banner, in
// the list and with its sound, every time. Desktop servers on Linux show
// banners whatever window is active, so this only keeps the rule in one place.
#pragma once

#include "signals/notification_request.h"

namespace quillet {

struct NotificationPresentation {
    bool banner = false;
    bool list = false;
    bool sound = false;
    bool operator==(const NotificationPresentation&) const = default;
};

class NotificationPresenter {
public:
    NotificationPresentation willPresent(const NotificationRequest& request) const;
};

} // namespace quillet
