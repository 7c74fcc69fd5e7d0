// The wildfire's noise volume: 64 × 64 × 64 texels of four independent
// channels of smooth value noise, each of two octaves whose lattices wrap
// with the side, so the volume tiles without a seam. The same bytes on
// every run.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

struct WildfireNoise {
    static constexpr int side = 64;
    // Four bytes a texel, x fastest, then y, then z.
    static std::vector<std::uint8_t> bake();
};

} // namespace quillet
