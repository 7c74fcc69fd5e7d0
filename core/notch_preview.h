// A short preview of the chosen line and companion.
#pragma once

#include <optional>
#include <string_view>

#include "core/companion.h"
#include "core/enum_names.h"
#include "core/notch_light.h"
#include "core/outline_look.h"

namespace quillet {

struct NotchPreview {
    enum class Effect { none, line };

    Effect effect = Effect::none;
    OutlineLook look = OutlineLook::sapphire; // meaningless for `none`
    std::optional<Companion> companion;
    double progress = 0;
    NotchLight::Tone tone = NotchLight::Tone::focus;
    bool still = false;

    // The line to draw: none for a preview of the companion alone.
    std::optional<NotchLight> light() const;

    bool operator==(const NotchPreview&) const = default;
};

template <>
struct EnumNames<NotchPreview::Effect> {
    using E = NotchPreview::Effect;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases {{
        {E::none, "none"},
        {E::line, "line"},
    }};
};

} // namespace quillet
