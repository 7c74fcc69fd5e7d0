// The one saved note that waits to be shown back at the next focus.
#pragma once

#include <optional>

#include "core/session_record.h"

namespace quillet {

struct BreadcrumbTrail {
    std::optional<SessionRecord> waiting;

    // Hands the waiting record over and leaves the trail empty.
    std::optional<SessionRecord> take();

    bool operator==(const BreadcrumbTrail&) const = default;
};

} // namespace quillet
