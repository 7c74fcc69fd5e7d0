/*
 * Judges each zone by its trip points, or by fixed temperatures when it has none, and keeps the
 * worst verdict.
 */
#include "core/thermal_zone.h"

#include <algorithm>

namespace quillet {

HeatState ThermalZone::heat() const
{
    if (!readable)
        return HeatState::fair;
    if (!passive && !hot && !critical) {
        if (temperature >= kCriticalWithoutTrips)
            return HeatState::critical;
        if (temperature >= kSeriousWithoutTrips)
            return HeatState::serious;
        if (temperature >= kFairWithoutTrips)
            return HeatState::fair;
        return HeatState::nominal;
    }
    // With a critical trip at 100,000 and no hot one, 95,000 is already critical. Without a
    // passive trip, anything less is nominal.
    if ((hot && temperature >= *hot) || (critical && temperature >= *critical - kCriticalMargin))
        return HeatState::critical;
    if (passive && temperature >= *passive)
        return HeatState::serious;
    if (passive && temperature >= *passive - kFairMargin)
        return HeatState::fair;
    return HeatState::nominal;
}

HeatState ThermalZone::heat(const std::vector<ThermalZone>& zones)
{
    HeatState result = HeatState::nominal;
    for (const ThermalZone& zone : zones)
        result = std::max(result, zone.heat());
    return result;
}

} // namespace quillet
