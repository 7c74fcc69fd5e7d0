// One screen effect the director has pending, or hands to the break cover.
#pragma once

#include <optional>
#include <string>

#include "core/screen_effect.h"

namespace quillet {

struct EffectDue {
    // None stands for the break cover without any effect.
    std::optional<ScreenEffect> effect;
    // Drawn from the random bag: the draw is used up only when it plays.
    bool fromRandom = false;
    // Shown with the break cover rather than on the stage alone.
    bool onCover = false;

    bool operator==(const EffectDue&) const = default;

    // How log lines name it: the effect's raw value, or "the cover".
    std::string name() const { return effect ? std::string(toString(*effect)) : std::string("the cover"); }
};

} // namespace quillet
