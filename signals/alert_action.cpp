/*
 * Renders a planned step as one line of text, with just the alert fields its kind uses.
 */
#include "signals/alert_action.h"

#include <cstdio>

namespace quillet {

std::string AlertAction::toString() const
{
    const std::string chimeText = alert.chime ? "true" : "false";
    switch (action) {
    case Kind::schedule: {
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3fs", alert.deadline.toSeconds());
        return "schedule(" + std::string(quillet::toString(alert.kind)) + ", " + seconds + ", chime " + chimeText
            + ", " + alert.sound + ")";
    }
    // The factories fill the fields a kind does not use with zero or default values, so they are
    // left out.
    case Kind::notifyNow:
        return "notifyNow(" + std::string(quillet::toString(alert.kind)) + ", chime " + chimeText + ", " + alert.sound
            + ")";
    case Kind::playChime: return "playChime(" + alert.sound + ")";
    case Kind::cancel: return "cancel";
    }
    return {};
}

} // namespace quillet
