// The one place a knob's value is looked up: the look's overrides, and the
// default otherwise. The program's own table is empty, so every knob reads as
// its default; tests fill one in to move a knob.
#pragma once

#include <map>
#include <optional>

#include "core/look_knob.h"
#include "core/look_rgb.h"
#include "core/screen_effect.h"

namespace quillet {

struct LookTable {
    std::map<LookKnob, double> knobs;
    std::map<LookColour, LookRgb> colours;
    // Per screen effect: the cover tone's strength, colour and patch amount,
    // and the cover level.
    std::map<ScreenEffect, double> toneStrength;
    std::map<ScreenEffect, LookRgb> toneColour;
    std::map<ScreenEffect, double> patchAmount;
    std::map<ScreenEffect, CoverLevel> coverLevels;

    // The table the program runs with: empty.
    static const LookTable& standard();

    // The override, else the knob's default (0 for a knob without one).
    double value(LookKnob knob) const;
    // The override alone, for a knob that only ever stands in for another value.
    std::optional<double> overrideOf(LookKnob knob) const;
    LookRgb colour(LookColour colour) const;

    // Knobs read by more than one surface.
    double blurMostValue() const { return value(LookKnob::blurMost); }
    double wallpaperMostValue() const { return value(LookKnob::wallpaperMost); }

    bool operator==(const LookTable&) const = default;
};

// Code rain and lighthouse lay the cover over their own picture; every other
// effect, and no effect, stands over the blur. Never `effectOnly` unless the
// table says so.
CoverLevel coverLevel(std::optional<ScreenEffect> effect, const LookTable& look = LookTable::standard());

} // namespace quillet
