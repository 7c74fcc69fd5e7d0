#include "signals/alert_planner.h"

namespace quillet {

std::vector<AlertPlanner::Action> AlertPlanner::schedule(const std::optional<NotificationRequest>& alert)
{
    std::vector<Action> actions;
    NotificationRequest cancelled;
    cancelled.id = planned_ ? planned_->id : std::string(kPhaseEndID);
    actions.push_back({Action::Kind::cancel, cancelled});
    if (alert)
        actions.push_back({Action::Kind::schedule, *alert});
    planned_ = alert;
    return actions;
}

} // namespace quillet
