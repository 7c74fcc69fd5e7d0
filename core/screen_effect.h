// The ten full-screen effects, the island's looks and how a pill hides.
// Stored in the settings by case name.
#pragma once

#include <string_view>

#include "core/enum_names.h"

namespace quillet {

enum class ScreenEffect {
    drawnRipple,
    realRipple,
    rainOnGlass,
    cloudyFog,
    fireflies,
    snowfall,
    wildfire,
    codeRain,
    lighthouse,
    redAlert,
};

template <>
struct EnumNames<ScreenEffect> {
    using S = ScreenEffect;
    static constexpr std::array<std::pair<S, std::string_view>, 10> cases {{
        {S::drawnRipple, "drawnRipple"},
        {S::realRipple, "realRipple"},
        {S::rainOnGlass, "rainOnGlass"},
        {S::cloudyFog, "cloudyFog"},
        {S::fireflies, "fireflies"},
        {S::snowfall, "snowfall"},
        {S::wildfire, "wildfire"},
        {S::codeRain, "codeRain"},
        {S::lighthouse, "lighthouse"},
        {S::redAlert, "redAlert"},
    }};
};

// The English title, which is also the key of its translation.
std::string_view title(ScreenEffect effect);
// The effects drawn over a still photo of the user's screen.
bool needsScreenRecording(ScreenEffect effect);

enum class PanelLook { black, smoked, liquidGlass, liquidGlassClear };

template <>
struct EnumNames<PanelLook> {
    static constexpr std::array<std::pair<PanelLook, std::string_view>, 4> cases {{
        {PanelLook::black, "black"},
        {PanelLook::smoked, "smoked"},
        {PanelLook::liquidGlass, "liquidGlass"},
        {PanelLook::liquidGlassClear, "liquidGlassClear"},
    }};
};

std::string_view title(PanelLook look);

enum class PillHiding { show, hint, hidden };

template <>
struct EnumNames<PillHiding> {
    static constexpr std::array<std::pair<PillHiding, std::string_view>, 3> cases {{
        {PillHiding::show, "show"},
        {PillHiding::hint, "hint"},
        {PillHiding::hidden, "hidden"},
    }};
};

std::string_view title(PillHiding hiding);

} // namespace quillet
