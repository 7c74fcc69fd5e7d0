/*
 * Turns dates into an exit fade and a drawing pace, with times before the start held at the start.
 */
#include "core/effect_clock_rules.h"

#include <algorithm>

namespace quillet {

double EffectClockRules::presence(const std::optional<EffectLeaving>& leaving, WallDate date)
{
    if (!leaving)
        return 1;
    const double elapsed = date.secondsSince(leaving->start);
    // Negated so that a NaN duration also ends here instead of reaching the division.
    if (!(leaving->duration > 0))
        return elapsed < 0 ? 1 : 0;
    const double t = std::clamp(elapsed / leaving->duration, 0.0, 1.0);
    // A quarter of the way through, presence is 1 - 0.15625, about 0.84.
    return 1 - t * t * (3 - 2 * t);
}

EffectPace EffectClockRules::pace(int base, bool isLong, bool settles, WallDate start,
    const PowerConditions& conditions, WallDate date)
{
    const double elapsed = std::max(0.0, date.secondsSince(start));
    return EffectPace::make(base, isLong, settles, conditions, elapsed);
}

} // namespace quillet
