/*
 * Turns a pane into its English title. The switch has no default, so a compiler can warn about a
 * pane without a case; the last return covers values outside the enum.
 */
#include "settings/settings_pane.h"

namespace quillet {

std::string_view title(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general: return "General";
    case SettingsPane::timer: return "Timer";
    case SettingsPane::smartPause: return "Smart Pause";
    case SettingsPane::stats: return "Stats";
    case SettingsPane::notch: return "Notch";
    case SettingsPane::screenEffects: return "Screen Effects";
    case SettingsPane::sound: return "Sound";
    case SettingsPane::about: return "About";
    case SettingsPane::telemetry: return "Usage Data";
    }
    return "General";
}

} // namespace quillet
