// What the machine is, read once at launch: effects pick their variant by it.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

struct HardwareProfile {
    enum class Fan { unknown, hasFan, fanless };

    std::string modelCode; // empty when unknown
    std::string chipName; // empty when unknown
    std::uint64_t memoryBytes = 0;
    int gpuFamily = 0; // 0: unknown
    Fan fan = Fan::unknown;

    bool operator==(const HardwareProfile&) const = default;
    // "model: X, chip: Y, memory: 16 GB, GPU family: 0, fan: unknown".
    std::string description() const;
};

} // namespace quillet
