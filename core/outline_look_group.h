// The groups in which the focus-line pickers list the looks.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class OutlineLookGroup { oneColour, blends, otherLooks };

template <>
struct EnumNames<OutlineLookGroup> {
    using G = OutlineLookGroup;
    static constexpr std::array<std::pair<G, std::string_view>, 3> cases {{
        {G::oneColour, "oneColour"},
        {G::blends, "blends"},
        {G::otherLooks, "otherLooks"},
    }};
};

// English, the key of the "Localizable" table.
std::string_view groupTitle(OutlineLookGroup group);

} // namespace quillet
