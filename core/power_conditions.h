// The machine's conditions while effects play: heat, Low Power Mode, the power
// source, memory pressure, and the overall strain rated from them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/enum_names.h"

namespace quillet {

enum class HeatState { nominal = 0, fair = 1, serious = 2, critical = 3 };

template <>
struct EnumNames<HeatState> {
    static constexpr std::array<std::pair<HeatState, std::string_view>, 4> cases {{
        {HeatState::nominal, "nominal"},
        {HeatState::fair, "fair"},
        {HeatState::serious, "serious"},
        {HeatState::critical, "critical"},
    }};
};

// 0 to 3 are the four states; anything else is taken as fair.
HeatState heatStateFromThermalState(int thermalState);

enum class MemoryPressure { normal, low, critical };

template <>
struct EnumNames<MemoryPressure> {
    static constexpr std::array<std::pair<MemoryPressure, std::string_view>, 3> cases {{
        {MemoryPressure::normal, "normal"},
        {MemoryPressure::low, "low"},
        {MemoryPressure::critical, "critical"},
    }};
};

struct PowerConditions {
    HeatState heat = HeatState::nominal;
    bool lowPowerMode = false;
    std::optional<bool> onBattery; // none: the power source is not reported

    bool operator==(const PowerConditions&) const = default;

    static constexpr PowerConditions standard() { return {}; }
    // "heat nominal, Low Power Mode off, on AC power".
    std::string description() const;
};

enum class MacStrain { none = 0, some = 1, heavy = 2 };

template <>
struct EnumNames<MacStrain> {
    static constexpr std::array<std::pair<MacStrain, std::string_view>, 3> cases {{
        {MacStrain::none, "none"},
        {MacStrain::some, "some"},
        {MacStrain::heavy, "heavy"},
    }};
};

std::optional<MacStrain> macStrainFromRaw(int raw);

struct MacStrainRule {
    MacStrainRule() = delete;
    static constexpr double someProcessorShare = 0.6;
    static constexpr double heavyProcessorShare = 0.8;

    // The greatest of the processor, heat and memory parts. Being on battery
    // does not count.
    static MacStrain rating(const PowerConditions& conditions, MemoryPressure memory,
        std::optional<double> processorShare);
};

} // namespace quillet

template <>
struct std::hash<quillet::PowerConditions> {
    std::size_t operator()(const quillet::PowerConditions& c) const noexcept
    {
        const std::size_t battery = c.onBattery ? (*c.onBattery ? 2 : 1) : 0;
        return (std::size_t(c.heat) << 3) ^ (std::size_t(c.lowPowerMode) << 2) ^ battery;
    }
};
