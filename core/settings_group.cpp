/*
 * Holds the sidebar's layout as a fixed table, built on the first call and returned by reference
 * afterwards. It is written by hand, so a new pane needs an entry here.
 */
#include "core/settings_group.h"

namespace quillet {

const std::vector<SettingsGroup>& SettingsGroup::all()
{
    using P = SettingsPane;
    static const std::vector<SettingsGroup> groups {
        {{}, SettingsTint::pink, {P::general}},
        {"Focus", SettingsTint::coral, {P::timer, P::smartPause, P::stats}},
        {"Look and sound", SettingsTint::violet, {P::notch, P::screenEffects, P::sound}},
        {"Quillet", SettingsTint::blue, {P::telemetry, P::about}},
    };
    return groups;
}

} // namespace quillet
