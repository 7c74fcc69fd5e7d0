/*
 * Answers registration requests from preset fields: a call is counted first, then either fails
 * with the preset text or replaces the whole current look.
 */
#include "platform/fake/fake_login_item.h"

namespace quillet {

Expected<Done, QString> FakeLoginItem::registerItem()
{
    ++registers;
    if (!failure.isEmpty())
        return unexpected(failure);
    current = {registerNeedsApproval ? Status::needsApproval : Status::on, {}};
    return Done {};
}

Expected<Done, QString> FakeLoginItem::unregisterItem()
{
    ++unregisters;
    if (!failure.isEmpty())
        return unexpected(failure);
    current = {Status::off, {}};
    return Done {};
}

} // namespace quillet
