/*
 * Swaps an empty optional in for the record, since a merely moved-from optional would still count
 * as holding one.
 */
#include "notch/breadcrumb_trail.h"

#include <utility>

namespace quillet {

std::optional<SessionRecord> BreadcrumbTrail::take()
{
    return std::exchange(waiting, std::nullopt);
}

} // namespace quillet
