// Which blur stands behind the cover's words. Owners keep it optional: none
// means no blur at all.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "core/enum_names.h"

namespace quillet {

enum class BreakCoverBlurKind {
    // The system's live blur of what lies behind the window. X11 has none, so
    // a backdrop of this kind lets its tone stand in for it, as under Reduce
    // Transparency.
    system,
    // Our own blurred still of the screen.
    plain,
};

template <>
struct EnumNames<BreakCoverBlurKind> {
    using K = BreakCoverBlurKind;
    static constexpr std::array<std::pair<K, std::string_view>, 2> cases {{
        {K::system, "system"},
        {K::plain, "plain"},
    }};
};

} // namespace quillet
