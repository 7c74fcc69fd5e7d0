// What the machine is, read once at launch: it decides whether long effects
// settle to a lower frame rate and how deep their colours are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/enum_names.h"
#include "core/fan_rule.h"

namespace quillet {

enum class HardwareTier { roomy, tight };

template <>
struct EnumNames<HardwareTier> {
    static constexpr std::array<std::pair<HardwareTier, std::string_view>, 2> cases {{
        {HardwareTier::roomy, "roomy"},
        {HardwareTier::tight, "tight"},
    }};
};

struct HardwareProfile {
    static constexpr std::uint64_t roomyMemory = 8ull * 1024 * 1024 * 1024;

    std::string modelCode = "unknown";
    std::string chipName = "unknown chip";
    std::uint64_t ramBytes = 0;
    int gpuFamilyLevel = 0; // 0: not read
    FanVerdict fan;

    bool operator==(const HardwareProfile&) const = default;

    // roomy only with a fan and more than 8 GiB; exactly 8 GiB is tight.
    HardwareTier tier() const;
    // Whole GiB, halves away from zero.
    int memoryGB() const;
    std::string tierReason() const;
    // "Mac15,3, Apple M3, 8 GB, GPU family not read, has a fan (known model);
    // tier tight (8 GB of memory)".
    std::string description() const;
};

} // namespace quillet

template <>
struct std::hash<quillet::HardwareProfile> {
    std::size_t operator()(const quillet::HardwareProfile& p) const noexcept
    {
        std::size_t h = std::hash<std::string> {}(p.modelCode);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<std::string> {}(p.chipName));
        mix(std::hash<std::uint64_t> {}(p.ramBytes));
        mix(std::hash<int> {}(p.gpuFamilyLevel));
        mix(std::hash<quillet::FanVerdict> {}(p.fan));
        return h;
    }
};
