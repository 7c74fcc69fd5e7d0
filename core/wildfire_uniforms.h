// The wildfire's uniform record: 17 rows of four 32-bit floats (272 bytes,
// std140 vec4[17]), computed in doubles and converted lane by lane.
#pragma once

#include <array>
#include <cstdint>

#include "core/wildfire.h"

namespace quillet {

struct WildfireUniforms {
    enum Row { grid, step, flow, burn, fade, warmth, bed, camera, march, output, look, smoke, sky, light, own, extra, ground };
    static constexpr int rowCount = 17;
    std::array<std::array<float, 4>, rowCount> rows {};

    struct Inputs {
        Wildfire::Box box;
        Wildfire::Size march;
        Wildfire::Size pixels;
        Wildfire::Grid lightGrid;
        double simTime = 0;
        std::uint64_t steps = 0;
        std::uint64_t frame = 0;
        Wildfire::Envelope envelope;
        double historyWeight = 1;
        double smokeCeiling = 4;
        double headroom = 1;
        bool still = false;
        bool readyMadeFlames = false;
    };
    static WildfireUniforms make(const Inputs& in);

    const std::array<float, 4>& operator[](Row row) const { return rows[row]; }
};

static_assert(sizeof(WildfireUniforms) == 272);

} // namespace quillet
