// Turns each batch of timer events into the steps that announce phase ends:
// at most one banner waits with the notification centre, for the running
// phase, and the chime plays at a focus's chime mark or at a break's end.
// Pure bookkeeping; Alerts carries the steps out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/focus_event.h"
#include "signals/alert_action.h"
#include "signals/phase_alert.h"

namespace quillet {

class AlertPlanner {
public:
    // What may go out now.
    struct Delivery {
        bool banners = false;
        // The sound setting is on and no call goes on.
        bool soundOn = false;
        // Sound on and, with banners, their sound allowed too.
        bool chime = false;
        bool operator==(const Delivery&) const = default;
    };

    // The steps for one batch, given the alert the running phase needs now
    // and the batch's chime identifier.
    std::vector<AlertAction> plan(const FocusEvents& events, const std::optional<PhaseAlert>& next,
        const Delivery& delivery, const std::string& chime);
    // Replaces the waiting alert by `next` (none withdraws it).
    std::vector<AlertAction> schedule(const std::optional<PhaseAlert>& next);

    // The alert whose banner waits with the notification centre.
    std::optional<PhaseAlert> scheduled;
    // The running focus's chime already played at its chime mark.
    bool chimedAhead = false;
};

} // namespace quillet
