// The colours of the settings sidebar's groups.
#pragma once

#include <string_view>

#include "core/enum_names.h"
#include "core/look_rgb.h"

namespace quillet {

enum class SettingsTint { pink, coral, violet, blue };

template <>
struct EnumNames<SettingsTint> {
    static constexpr std::array<std::pair<SettingsTint, std::string_view>, 4> cases {{
        {SettingsTint::pink, "pink"},
        {SettingsTint::coral, "coral"},
        {SettingsTint::violet, "violet"},
        {SettingsTint::blue, "blue"},
    }};
};

// Opaque sRGB, components 0...1.
LookRgb colour(SettingsTint tint);

} // namespace quillet
