// The look of the focus line drawn around the notch. Stored in the settings by
// case name: the names are part of the settings file, never rename one.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class OutlineLook {
    ruby,
    emerald,
    citrine,
    sapphire,
    amethyst,
    moonlight,
    rainbow,
    aurora,
    twilight,
    wick,
};

template <>
struct EnumNames<OutlineLook> {
    using L = OutlineLook;
    static constexpr std::array<std::pair<L, std::string_view>, 10> cases {{
        {L::ruby, "ruby"},
        {L::emerald, "emerald"},
        {L::citrine, "citrine"},
        {L::sapphire, "sapphire"},
        {L::amethyst, "amethyst"},
        {L::moonlight, "moonlight"},
        {L::rainbow, "rainbow"},
        {L::aurora, "aurora"},
        {L::twilight, "twilight"},
        {L::wick, "wick"},
    }};
};

} // namespace quillet
