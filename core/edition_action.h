// The payload of the command `edition`: an action bound by the edition.
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class EditionAction {
    checkForUpdates,
    endBreak, // the break cover's Esc key
};

template <>
struct EnumNames<EditionAction> {
    static constexpr std::array<std::pair<EditionAction, std::string_view>, 2> cases {{
        {EditionAction::checkForUpdates, "checkForUpdates"},
        {EditionAction::endBreak, "endBreak"},
    }};
};

} // namespace quillet
