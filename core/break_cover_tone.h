// The flat tone of the cover per screen effect: its colour, how strongly it
// darkens, the darkened patch behind the words and how much the blur level
// darkens the cover.
#pragma once

#include <optional>

#include "core/look_rgb.h"
#include "core/look_table.h"
#include "core/screen_effect.h"

namespace quillet {

struct BreakCoverTone {
    // The row of no effect.
    double red = 11 / 255.0;
    double green = 14 / 255.0;
    double blue = 20 / 255.0;
    double strength = 0.7;
    double patch = 0.2;
    double darken = 0;

    // The effect's row (no effect: the defaults above), with the look's
    // overrides of colour, strength and patch, and `cloudyFogDarken` for
    // cloudy fog's darken.
    static BreakCoverTone forEffect(std::optional<ScreenEffect> effect, const LookTable& look = LookTable::standard());
    // The tone the cover's words carry: the patch stays only for an effect
    // that lays the cover over its own picture.
    static BreakCoverTone forCover(std::optional<ScreenEffect> effect, const LookTable& look = LookTable::standard());

    LookRgb colour() const { return {red, green, blue}; }
    // The patch's strength; Increase Contrast raises it by `patchContrastBoost`
    // up to `patchContrastMost`.
    double patchOpacity(bool increaseContrast, const LookTable& look = LookTable::standard()) const;
    // The tone layer's opacity on a tick: the level itself under Reduce
    // Transparency (the tone then stands in for the blur), else scaled by
    // 0.7 x `strength`.
    double opacityAt(double toneLevel, bool reduceTransparency) const;

    bool operator==(const BreakCoverTone&) const = default;
};

} // namespace quillet
