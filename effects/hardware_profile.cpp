/*
 * Formats a profile as one line of text, with "unknown" for empty names and memory in whole units
 * of 1024^3 bytes, rounded down, so 15.6 shows as 15.
 */
#include "effects/hardware_profile.h"

namespace quillet {

std::string HardwareProfile::description() const
{
    const char* fanText = fan == Fan::hasFan ? "yes" : fan == Fan::fanless ? "no" : "unknown";
    return "model: " + (modelCode.empty() ? std::string("unknown") : modelCode)
        + ", chip: " + (chipName.empty() ? std::string("unknown") : chipName)
        + ", memory: " + std::to_string(memoryBytes / (1024ull * 1024 * 1024)) + " GB"
        + ", GPU family: " + std::to_string(gpuFamily) + ", fan: " + fanText;
}

} // namespace quillet
