// The panes of the settings window. The last one shown is stored by case name.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class SettingsPane { general, timer, smartPause, stats, notch, screenEffects, sound, about, telemetry };

template <>
struct EnumNames<SettingsPane> {
    using P = SettingsPane;
    static constexpr std::array<std::pair<P, std::string_view>, 9> cases {{
        {P::general, "general"},
        {P::timer, "timer"},
        {P::smartPause, "smartPause"},
        {P::stats, "stats"},
        {P::notch, "notch"},
        {P::screenEffects, "screenEffects"},
        {P::sound, "sound"},
        {P::about, "about"},
        {P::telemetry, "telemetry"},
    }};
};

// The English title, which is also the key of its translation.
std::string_view title(SettingsPane pane);

} // namespace quillet
