// One choosable option of an effect picker: a screen effect, a focus-line
// look, a companion, or a different screen effect each time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/companion.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {

struct RandomEffect {
    bool operator==(const RandomEffect&) const = default;
};

struct EffectOption {
    std::variant<ScreenEffect, OutlineLook, Companion, RandomEffect> value;

    static EffectOption screen(ScreenEffect effect) { return {effect}; }
    static EffectOption line(OutlineLook look) { return {look}; }
    static EffectOption companion(Companion c) { return {c}; }
    static EffectOption random() { return {RandomEffect {}}; }

    bool isRandom() const { return std::holds_alternative<RandomEffect>(value); }
    std::optional<ScreenEffect> screenEffect() const;

    // "screen.snowfall", "line.ruby", "companion.cat" or "random".
    std::string id() const;
    // English, the key of its translation: the payload's title or "Random".
    std::string_view title() const;
    // What the option looks like.
    std::string_view detail() const;
    // How a screen effect ends; none for looks and companions.
    std::optional<std::string_view> stayNote() const;

    bool operator==(const EffectOption&) const = default;
};

} // namespace quillet
