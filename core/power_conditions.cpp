/*
 * Turns raw system readings into enums and rates the strain on the machine. The rating works out
 * processor, heat and memory separately, and the worst one wins, so several mild strains never add
 * up to a heavy one.
 */
#include "core/power_conditions.h"

#include <algorithm>

namespace quillet {

HeatState heatStateFromThermalState(int thermalState)
{
    // The range test must come before the cast, which would otherwise yield a value with no
    // enumerator.
    if (thermalState >= 0 && thermalState <= 3)
        return HeatState(thermalState);
    return HeatState::fair;
}

std::string PowerConditions::description() const
{
    std::string text = "heat " + std::string(toString(heat));
    text += lowPowerMode ? ", Low Power Mode on, " : ", Low Power Mode off, ";
    text += onBattery ? (*onBattery ? "on battery" : "on AC power") : "power source unknown";
    return text;
}

std::optional<MacStrain> macStrainFromRaw(int raw)
{
    if (raw >= 0 && raw <= 2)
        return MacStrain(raw);
    return std::nullopt;
}

MacStrain MacStrainRule::rating(const PowerConditions& conditions, MemoryPressure memory,
    std::optional<double> processorShare)
{
    MacStrain processor = MacStrain::none;
    // A missing share counts as no strain. The limits are inclusive: 0.8 is heavy, 0.6 is some.
    if (processorShare) {
        if (*processorShare >= heavyProcessorShare)
            processor = MacStrain::heavy;
        else if (*processorShare >= someProcessorShare)
            processor = MacStrain::some;
    }

    MacStrain heat = MacStrain::none;
    if (conditions.heat == HeatState::serious || conditions.heat == HeatState::critical)
        heat = MacStrain::heavy;
    else if (conditions.heat == HeatState::fair || conditions.lowPowerMode)
        heat = MacStrain::some;

    MacStrain fromMemory = MacStrain::none;
    if (memory == MemoryPressure::low)
        fromMemory = MacStrain::some;
    else if (memory == MemoryPressure::critical)
        fromMemory = MacStrain::heavy;

    // Compares by enumerator value, so MacStrain must stay ordered from none to heavy.
    return std::max({processor, heat, fromMemory});
}

} // namespace quillet
