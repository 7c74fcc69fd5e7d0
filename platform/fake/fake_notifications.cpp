#include "platform/fake/fake_notifications.h"

#include <algorithm>

namespace quillet {

void FakeNotifications::schedule(const NotificationRequest& request)
{
    // A request with a known identifier replaces the earlier one, as desktops do.
    std::erase_if(pending, [&](const NotificationRequest& r) { return r.id == request.id; });
    pending.push_back(request);
}

void FakeNotifications::cancelPending(const std::vector<std::string>& ids)
{
    std::erase_if(pending, [&](const NotificationRequest& r) {
        return std::find(ids.begin(), ids.end(), r.id) != ids.end();
    });
}

void FakeNotifications::answer(const Answer& result)
{
    auto calls = std::move(waiting);
    waiting.clear();
    for (auto& done : calls)
        done(result);
}

} // namespace quillet
