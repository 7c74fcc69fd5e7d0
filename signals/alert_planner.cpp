/*
 * Remembers which alert waits and whether the focus chime already sounded, and turns each batch
 * into ordered steps. plan settles the end that fired, then the chime mark, then the alert for the
 * running phase, which it hands to schedule when it differs from the waiting one.
 */
#include "signals/alert_planner.h"

#include <algorithm>

#include "signals/alert_kind.h"

namespace quillet {

namespace {

bool holds(const FocusEvents& events, FocusEvent::Kind kind)
{
    return std::any_of(events.begin(), events.end(), [kind](const FocusEvent& e) { return e.kind == kind; });
}

} // namespace

std::vector<AlertAction> AlertPlanner::plan(const FocusEvents& events, const std::optional<PhaseAlert>& next,
    const Delivery& delivery, const std::string& chime)
{
    std::vector<AlertAction> actions;
    if (const auto firing = firingAlert(events)) {
        const bool ahead = *firing == AlertKind::focusDone && chimedAhead;
        if (scheduled) {
            // The centre posts that banner by itself at its deadline.
            const bool withChime = scheduled->chime;
            // Cleared without a cancel step, so the due banner is not withdrawn when the next
            // alert is scheduled below.
            scheduled.reset();
            if (withChime && !ahead)
                actions.push_back(AlertAction::playChime(chime));
        } else if (delivery.banners) {
            actions.push_back(AlertAction::notifyNow(*firing, delivery.chime && !ahead, chime));
        } else if (delivery.chime && !ahead) {
            actions.push_back(AlertAction::playChime(chime));
        }
    }
    // Has to follow the firing block, which reads the flag, and precede the chime mark, which may
    // set it again for the new phase.
    if (holds(events, FocusEvent::Kind::phaseStarted) || holds(events, FocusEvent::Kind::phaseEnded))
        chimedAhead = false;
    if (holds(events, FocusEvent::Kind::focusChime) && delivery.chime) {
        chimedAhead = true;
        actions.push_back(AlertAction::playChime(chime));
    }
    if (next != scheduled) {
        auto replaced = schedule(next);
        actions.insert(actions.end(), replaced.begin(), replaced.end());
    }
    return actions;
}

std::vector<AlertAction> AlertPlanner::schedule(const std::optional<PhaseAlert>& next)
{
    std::vector<AlertAction> actions;
    if (scheduled)
        actions.push_back(AlertAction::cancel());
    if (next)
        actions.push_back(AlertAction::schedule(*next));
    // Recorded even when none, so the next call knows whether there is a banner to cancel.
    scheduled = next;
    return actions;
}

} // namespace quillet
