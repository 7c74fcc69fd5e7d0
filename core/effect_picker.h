// The three pickers a settings pane opens as a page of its own. Stored by
// case name in the window's history.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class EffectPicker { look, companion, screenEffect };

template <>
struct EnumNames<EffectPicker> {
    static constexpr std::array<std::pair<EffectPicker, std::string_view>, 3> cases {{
        {EffectPicker::look, "look"},
        {EffectPicker::companion, "companion"},
        {EffectPicker::screenEffect, "screenEffect"},
    }};
};

// The English title of the picker's page, the key of its translation.
std::string_view title(EffectPicker picker);

} // namespace quillet
