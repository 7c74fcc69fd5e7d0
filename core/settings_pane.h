// The panes of the settings window. The last one shown is stored by case
// name under "lastSettingsPane": never rename one.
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

// The English title, the key of its translation ("Telemetry" in the "Direct"
// table, the others in the default one).
std::string_view title(SettingsPane pane);
bool titleIsDirect(SettingsPane pane);
// The name of the symbol on its sidebar icon.
std::string_view symbol(SettingsPane pane);
// The pane for a stored name: earlier versions stored "appearance" and
// "effects"; anything unknown opens the General pane.
SettingsPane resolvePane(std::string_view stored);

} // namespace quillet
