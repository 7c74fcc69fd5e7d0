/*
 * Gives each pane its sidebar title and symbol, and turns a stored name back into a pane. The
 * title and symbol switches list every case, so a new pane needs a line in both.
 */
#include "core/settings_pane.h"

namespace quillet {

std::string_view title(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general: return "General";
    case SettingsPane::timer: return "Timer Modes";
    case SettingsPane::smartPause: return "Smart Pause";
    case SettingsPane::stats: return "Stats";
    case SettingsPane::notch: return "Notch";
    case SettingsPane::screenEffects: return "Screen effects";
    case SettingsPane::sound: return "Sound";
    case SettingsPane::about: return "About";
    case SettingsPane::telemetry: return "Telemetry";
    }
    // Reached only by a value outside the enum, as every case returns above.
    return "General";
}

bool titleIsDirect(SettingsPane pane) { return pane == SettingsPane::telemetry; }

std::string_view symbol(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general: return "gearshape.fill";
    case SettingsPane::timer: return "timer";
    case SettingsPane::smartPause: return "pause.circle.fill";
    case SettingsPane::stats: return "chart.bar.fill";
    case SettingsPane::notch: return "macbook";
    case SettingsPane::screenEffects: return "sparkles";
    case SettingsPane::sound: return "speaker.wave.2.fill";
    case SettingsPane::about: return "info.circle.fill";
    case SettingsPane::telemetry: return "hand.raised.fill";
    }
    return {};
}

SettingsPane resolvePane(std::string_view stored)
{
    // The two old names are not in the pane's EnumNames table, so they are translated before the
    // lookup; otherwise "appearance" would open General instead of Notch.
    if (stored == "appearance")
        return SettingsPane::notch;
    if (stored == "effects")
        return SettingsPane::screenEffects;
    return fromString<SettingsPane>(stored).value_or(SettingsPane::general);
}

} // namespace quillet
