// The intro's effects page as rules: its ten tiles in their fixed order,
// which tile is chosen, how a tile is filled and the moment its still shows.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/screen_effect.h"

namespace quillet {

struct IntroEffectsGrid {
    static constexpr int kColumns = 2;
    static constexpr int kRows = 5;

    // Five rows of two, in reading order; the same whatever is chosen.
    static const std::array<ScreenEffect, 10>& tiles();
    // The tile with the border: the after-focus effect (as
    // Preferences::afterFocusEffect gives it) when effects are on and random
    // is off; none otherwise.
    static std::optional<ScreenEffect> chosen(const std::optional<std::optional<ScreenEffect>>& afterFocus);
    // Opacity of the tile's white (dark) or black (light) fill.
    static double fillAlpha(bool chosen, bool dark);
    static double borderWidth(bool chosen) { return chosen ? 2 : 0; }
    // The preview's own time, seconds, at which a tile's still is taken:
    // a moment where each effect shows what it is.
    static double posterSeconds(ScreenEffect effect);
    // "IntroTile-" and the case name.
    static std::string pictureName(ScreenEffect effect);
};

} // namespace quillet
