// The frame rate an effect draws at now, from its base rate, its age and the
// machine's power conditions.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "core/power_conditions.h"

namespace quillet {

struct EffectPace {
    static constexpr int floorFps = 15;
    static constexpr double settleAfter = 20; // seconds
    static constexpr int settledFps = 30; // settled on external power; the Low Power Mode cap
    static constexpr int settledBatteryFps = 20;
    static constexpr std::array<int, 4> steps {60, 30, 20, 15};

    int fps = floorFps;
    bool endsNow = false; // critical heat

    bool operator==(const EffectPace&) const = default;

    // `elapsed`: the effect's age in seconds, not negative.
    static EffectPace make(int base, bool isLong, bool settles, const PowerConditions& conditions, double elapsed);
    // The next lower rung of the heat ladder: 120 -> 60, 60 -> 30, 30 -> 20, 20 or less -> 15.
    static int stepDown(int fps);
};

// The GPU's own load over recent frames.
struct FrameLoad {
    double gpuShare = 0; // GPU time per frame as a share of the frame interval
    double skippedShare = 0; // share of frames the pipeline skipped

    bool operator==(const FrameLoad&) const = default;

    static constexpr FrameLoad idle() { return {}; }
    // heavy or none, with a margin against flicker around the limits.
    MacStrain strain(MacStrain previous) const;
};

} // namespace quillet

template <>
struct std::hash<quillet::EffectPace> {
    std::size_t operator()(const quillet::EffectPace& p) const noexcept
    {
        return (std::hash<int> {}(p.fps) << 1) ^ std::size_t(p.endsNow);
    }
};

template <>
struct std::hash<quillet::FrameLoad> {
    std::size_t operator()(const quillet::FrameLoad& l) const noexcept
    {
        return std::hash<double> {}(l.gpuShare) ^ (std::hash<double> {}(l.skippedShare) << 1);
    }
};
