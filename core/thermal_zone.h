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

    // Without trip points a zone is judged by fixed temperatures.
    static constexpr long kFairWithoutTrips = 80'000;
    static constexpr long kSeriousWithoutTrips = 90'000;
    static constexpr long kCriticalWithoutTrips = 95'000;
    // How far below the critical trip heat already counts as critical, and
    // below the passive trip as fair.
    static constexpr long kCriticalMargin = 5'000;
    static constexpr long kFairMargin = 10'000;

    // With trip points: critical at the hot trip, or within 5 °C of the
    // critical one (the kernel shuts down there, too late to leave); serious
    // from the passive trip, where the kernel starts throttling; fair within
    // 10 °C below it; else nominal. Without trip points: 80, 90 and 95 °C. A
    // zone whose temperature cannot be read counts as fair.
    HeatState heat() const;
    // The hottest verdict over all zones; no zone at all is nominal, since a
    // machine without sensors must not be taken as warm.
    static HeatState heat(const std::vector<ThermalZone>& zones);
};

} // namespace quillet
