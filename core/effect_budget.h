// What one screen may spend on an effect.
#pragma once

#include <cstddef>
#include <functional>

#include "core/enum_names.h"
#include "core/hardware_profile.h"

namespace quillet {

enum class EffectColorDepth { rich16, normal8 };

template <>
struct EnumNames<EffectColorDepth> {
    static constexpr std::array<std::pair<EffectColorDepth, std::string_view>, 2> cases {{
        {EffectColorDepth::rich16, "rich16"},
        {EffectColorDepth::normal8, "normal8"},
    }};
};

struct EffectBudget {
    // The headroom from which a settling machine still draws 16-bit colour.
    static constexpr double richHeadroom = 1.2;

    bool settles = false;
    EffectColorDepth colorDepth = EffectColorDepth::rich16;

    bool operator==(const EffectBudget&) const = default;

    // For a screen when no profile is at hand.
    static constexpr EffectBudget standard() { return {}; }
    // `headroom`: the screen's extended-range headroom, 1 without one.
    static EffectBudget forProfile(const HardwareProfile& profile, double headroom);
};

} // namespace quillet

template <>
struct std::hash<quillet::EffectBudget> {
    std::size_t operator()(const quillet::EffectBudget& b) const noexcept
    {
        return (std::size_t(b.settles) << 1) ^ std::size_t(b.colorDepth);
    }
};
