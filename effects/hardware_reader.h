// Reads the machine's profile once at launch: the model from the firmware's
// DMI table (the device tree on ARM), the processor's name and the memory from
// /proc, and the fan count from the hardware monitors in /sys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/hardware_profile.h"
#include "platform/machine_files.h"

namespace quillet {

struct HardwareReader {
    // Never fails: every item it cannot read has its fallback. Logs what it read.
    static HardwareProfile read();
    static HardwareProfile read(const MachineFiles& files);

    static std::optional<std::string> modelCode(const MachineFiles& files);
    static std::optional<std::string> chipName(const MachineFiles& files);
    // MemTotal; none when /proc/meminfo lacks it.
    static std::optional<std::uint64_t> ramBytes(const MachineFiles& files);
    // The hwmon fan inputs; none when there is none to read.
    static std::optional<int> fanCount(const MachineFiles& files);
};

} // namespace quillet
