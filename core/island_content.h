// What an island's open panel shows.
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class IslandContent { timer, ask, showBack };

template <>
struct EnumNames<IslandContent> {
    static constexpr std::array<std::pair<IslandContent, std::string_view>, 3> cases {{
        {IslandContent::timer, "timer"},
        {IslandContent::ask, "ask"},
        {IslandContent::showBack, "showBack"},
    }};
};

} // namespace quillet
