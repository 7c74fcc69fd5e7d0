// The share of new snowflakes that come in over time. Under strain the share
// drops at once (over 3 s); it comes back only after 30 s of calm. Times are
// seconds of the flakes' own clock. Turns no flake on screen still uses are
// forgotten, so the schedule stays short.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "core/power_conditions.h"

namespace quillet {

struct SnowfallThinning {
    struct Turn {
        double time = 0; // seconds
        double share = 1; // 0...1, of the flakes that come in from `time` on
        bool operator==(const Turn&) const = default;
    };
    struct Calmer {
        double since = 0;
        double share = 1; // the least share asked for since `since`
        bool operator==(const Calmer&) const = default;
    };

    static constexpr double rampSeconds = 3;
    static constexpr double calmSeconds = 30;
    static constexpr std::size_t mostTurns = 30;
    // What the GPU reads: (count, 0), then (time, share) of each turn; at
    // most 32 turns are ever stored. Padded to whole vec4s (std140 vec4[17]).
    static constexpr std::size_t gpuPairs = 1 + mostTurns + 2;
    static constexpr std::size_t gpuFloats = (2 * gpuPairs + 3) / 4 * 4;

    std::vector<Turn> turns;
    std::optional<Calmer> calmer;
    double last = -std::numeric_limits<double>::infinity();

    bool operator==(const SnowfallThinning&) const = default;

    static double shareOf(MacStrain strain);

    // Whether the schedule changed. `crossing`: seconds the slowest flake
    // needs to cross the screen.
    bool update(MacStrain strain, double now, double crossing);
    // False when it was refused (too many turns).
    bool addTurn(double share, double time);
    void forgetPast(double cutoff);

    // The share of flakes coming in at `time`: linear between turns, the
    // first turn's share before it and the last one's after; 1 without turns.
    double shareAt(double time) const;
    // The share the log names: the last turn's, 1 without turns.
    double latestShare() const { return turns.empty() ? 1.0 : turns.back().share; }

    // The turns as floats for the GPU, padded with zeros.
    std::array<float, gpuFloats> gpuTurns() const;
};

} // namespace quillet
