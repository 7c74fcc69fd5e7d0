// One group of the settings sidebar: an optional heading, its colour and its
// panes in the order listed.
#pragma once

#include <string_view>
#include <vector>

#include "core/settings_pane.h"
#include "core/settings_tint.h"

namespace quillet {

struct SettingsGroup {
    std::string_view title; // English, the key of its translation; empty for no heading
    SettingsTint tint = SettingsTint::pink;
    std::vector<SettingsPane> panes;

    bool operator==(const SettingsGroup&) const = default;

    // The whole sidebar, in order; every pane appears exactly once.
    static const std::vector<SettingsGroup>& all();
};

} // namespace quillet
