// Why a due screen effect waits.
#pragma once

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "core/enum_names.h"

namespace quillet {

enum class WaitReason {
    typing,
    clicking,
};

// Ordered as the cases: typing comes first wherever reasons are listed.
using WaitReasons = std::set<WaitReason>;

template <>
struct EnumNames<WaitReason> {
    static constexpr std::array<std::pair<WaitReason, std::string_view>, 2> cases {{
        {WaitReason::typing, "typing"},
        {WaitReason::clicking, "clicking"},
    }};
};

} // namespace quillet
