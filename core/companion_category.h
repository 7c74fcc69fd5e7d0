// The categories in which the pickers list the companions.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class CompanionCategory { cooking, growing, filling, pets };

template <>
struct EnumNames<CompanionCategory> {
    using C = CompanionCategory;
    static constexpr std::array<std::pair<C, std::string_view>, 4> cases {{
        {C::cooking, "cooking"},
        {C::growing, "growing"},
        {C::filling, "filling"},
        {C::pets, "pets"},
    }};
};

// English, the key of the "Localizable" table.
std::string_view categoryTitle(CompanionCategory category);

} // namespace quillet
