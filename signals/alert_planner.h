// Keeps exactly one phase-end notification planned: every new plan cancels
// the one before it. Pure bookkeeping; Alerts carries the actions out.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/notifications.h"

namespace quillet {

class AlertPlanner {
public:
    // One fixed identifier, so a cancel also reaches a banner that an earlier
    // run planned.
    static constexpr std::string_view kPhaseEndID = "phase-end";

    struct Action {
        enum class Kind { cancel, schedule };
        Kind kind;
        NotificationRequest request; // a cancel uses only the identifier
        bool operator==(const Action&) const = default;
    };

    // The actions that replace the planned alert with `alert`; none withdraws
    // the pending one. Remembers the new alert.
    std::vector<Action> schedule(const std::optional<NotificationRequest>& alert);
    const std::optional<NotificationRequest>& planned() const { return planned_; }

private:
    std::optional<NotificationRequest> planned_;
};

} // namespace quillet
