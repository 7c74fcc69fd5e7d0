// How the smart-pause wait of a held screen effect ended.
#pragma once

#include "core/enum_names.h"

namespace quillet {

enum class WaitEnd {
    play, // the user is free: play it now
    skip, // drop it
    atBreak, // hold it until the break starts
};

template <>
struct EnumNames<WaitEnd> {
    static constexpr std::array<std::pair<WaitEnd, std::string_view>, 3> cases {{
        {WaitEnd::play, "play"},
        {WaitEnd::skip, "skip"},
        {WaitEnd::atBreak, "atBreak"},
    }};
};

} // namespace quillet
