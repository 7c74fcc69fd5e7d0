// The pure side of a show's clock: how far an exit has faded, and the pace a
// surface should draw at now.
#pragma once

#include <optional>

#include "core/effect_pace.h"
#include "core/power_conditions.h"
#include "core/wall_date.h"

namespace quillet {

struct EffectLeaving {
    WallDate start;
    double duration = 0; // seconds: the scene's exit duration

    bool operator==(const EffectLeaving&) const = default;
};

struct EffectClockRules {
    EffectClockRules() = delete;

    // 1 while the show is not leaving; during the exit one minus the smoothstep
    // of its progress, so 1 at its start and 0 from its end on, with flat ends.
    // An exit of no length is over at once.
    static double presence(const std::optional<EffectLeaving>& leaving, WallDate date);

    // The pace rule over the show's age; a date before `start` counts as age 0.
    static EffectPace pace(int base, bool isLong, bool settles, WallDate start, const PowerConditions& conditions,
        WallDate date);
};

} // namespace quillet
