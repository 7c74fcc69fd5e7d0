/*
 * Sorts a machine into a tier by its fan and memory and puts the reason into words. tierReason
 * repeats the conditions of tier, so the two must change together.
 */
#include "core/hardware_profile.h"

#include <cmath>

namespace quillet {

HardwareTier HardwareProfile::tier() const
{
    return fan.hasFan && ramBytes > roomyMemory ? HardwareTier::roomy : HardwareTier::tight;
}

int HardwareProfile::memoryGB() const
{
    // Rounding can hide the margin: 8.3 GiB prints as 8 yet still exceeds roomyMemory.
    return int(std::round(double(ramBytes) / double(1ull << 30)));
}

std::string HardwareProfile::tierReason() const
{
    const std::string gb = std::to_string(memoryGB()) + " GB of memory";
    const bool roomyRam = ramBytes > roomyMemory;
    // A tight tier names only what held it back: the memory, the missing fan, or both.
    if (fan.hasFan)
        return roomyRam ? "a fan and " + gb : gb;
    return roomyRam ? std::string("no fan") : "no fan and " + gb;
}

std::string HardwareProfile::description() const
{
    const std::string gpu = gpuFamilyLevel == 0 ? std::string("GPU family not read")
                                                : "GPU family " + std::to_string(gpuFamilyLevel);
    return modelCode + ", " + chipName + ", " + std::to_string(memoryGB()) + " GB, " + gpu + ", "
        + fan.description() + "; tier " + std::string(toString(tier())) + " (" + tierReason() + ")";
}

} // namespace quillet
