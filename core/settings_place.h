// One place of the settings window: a pane, perhaps with a picker page or
// the chime page open inside it (never both).
#pragma once

#include <optional>

#include "core/effect_picker.h"
#include "core/settings_pane.h"

namespace quillet {

struct SettingsPlace {
    SettingsPane pane = SettingsPane::general;
    std::optional<EffectPicker> picker;
    bool chimes = false;

    bool operator==(const SettingsPlace&) const = default;
};

} // namespace quillet
