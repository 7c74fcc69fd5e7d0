// One target screen of a show, as read from the screen when the show is made.
#pragma once

#include <QColorSpace>

#include <cstdint>
#include <optional>

#include "core/effect_budget.h"
#include "core/overlay_place.h"
#include "platform/screens.h"

namespace quillet {

struct EffectScreen {
    std::uint32_t displayID = 0;
    OverlayPlace place;
    double scale = 1; // pixels per point
    std::optional<QColorSpace> colorSpace;
    // The extended-range headroom, never below 1.
    double currentHeadroom = 1;
    EffectBudget budget = EffectBudget::standard();

    bool operator==(const EffectScreen&) const = default;

    // A screen for the break cover's own windows, with the standard budget;
    // the stage gives its screens the machine's budget instead.
    static EffectScreen make(const ScreenInfo& screen, std::uint32_t displayID, double scale,
        std::optional<QColorSpace> colorSpace = std::nullopt, double headroom = 1);
};

} // namespace quillet
