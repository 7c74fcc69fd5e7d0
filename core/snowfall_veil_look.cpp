/*
 * Derives the frost's spread and opacity from one eased level, and tells when the pair is worth
 * painting or has come to rest. An exit fades the opacity alone; the spread goes on following the
 * level.
 */
#include "core/snowfall_veil_look.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

} // namespace

SnowfallVeilLook SnowfallVeilLook::at(double seconds, bool still, std::optional<double> leaving, double leavingDuration)
{
    // The still variant stops at level 0.55, which gives spread 1.04 and opacity 0.3025.
    const double level = still ? 0.55 * smoothstep(seconds / stillSeconds) : smoothstep(seconds / animatedSeconds);
    const double exit = leaving ? 1 - smoothstep(*leaving / std::max(leavingDuration, 0.001)) : 1.0;
    return {1.15 - 0.2 * level, 0.55 * level * exit};
}

bool SnowfallVeilLook::isSettled(double seconds, bool still, std::optional<double> leaving, double leavingDuration)
{
    // Once leaving, only the exit's end counts, even if the frost was still growing.
    if (leaving)
        return *leaving >= leavingDuration;
    return seconds >= (still ? stillSeconds : animatedSeconds);
}

bool SnowfallVeilLook::worthApplying(const SnowfallVeilLook& look, const std::optional<SnowfallVeilLook>& shown)
{
    if (!shown)
        return true;
    return !(std::abs(look.opacity - shown->opacity) < opacityStep && std::abs(look.spread - shown->spread) < spreadStep);
}

} // namespace quillet
