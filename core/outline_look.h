// The look of the focus line drawn around the notch. Stored in the settings by
// case name: the names are part of the settings file, never rename one.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/line_colours.h"
#include "core/outline_look_group.h"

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

// English texts, the keys of the "Localizable" table.
std::string_view lookTitle(OutlineLook look);
std::string_view lookDetail(OutlineLook look);
OutlineLookGroup lookGroup(OutlineLook look);
// The looks of a group, in case order.
std::vector<OutlineLook> groupLooks(OutlineLookGroup group);
// The gradient colours; none for the wick, drawn in the timer's tone.
std::optional<LineColours> lookColours(OutlineLook look);

} // namespace quillet
