// One of the kernel's thermal zones as read from the machine, and the heat
// state the zones give together.
#pragma once

#include <optional>
#include <vector>

#include "core/power_conditions.h"

namespace quillet {

struct ThermalZone {
    // Millidegrees Celsius. `readable` false: the zone lists a temperature
    // that could not be read.
    bool readable = true;
    long temperature = 0;
    // The lowest trip point of each type, when the zone has one.
    std::optional<long> passive;
    std::optional<long> hot;
    std::optional<long> critical;

    bool operator==(const ThermalZone&) const = default;

    // At or above the critical trip: critical; the hot trip: serious; the
    // passive trip (the kernel starts throttling): fair; else nominal. A zone
    // that cannot be read counts as fair.
    HeatState heat() const;
    // The hottest verdict over all zones; no zone at all is nominal, since a
    // machine without sensors must not be taken as warm.
    static HeatState heat(const std::vector<ThermalZone>& zones);
};

} // namespace quillet
