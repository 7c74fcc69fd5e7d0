/*
 * Gives the same answer for every request, whatever its content.
 */
#include "signals/notification_presenter.h"

namespace quillet {

NotificationPresentation NotificationPresenter::willPresent(const NotificationRequest&) const
{
    return {true, true, true};
}

} // namespace quillet
