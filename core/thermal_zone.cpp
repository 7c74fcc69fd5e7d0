#include "core/thermal_zone.h"

#include <algorithm>

namespace quillet {

HeatState ThermalZone::heat() const
{
    if (!readable)
        return HeatState::fair;
    if (critical && temperature >= *critical)
        return HeatState::critical;
    if (hot && temperature >= *hot)
        return HeatState::serious;
    if (passive && temperature >= *passive)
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
