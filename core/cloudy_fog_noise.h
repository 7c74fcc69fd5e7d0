// The cloudy fog's three tiling noise volumes, baked on the CPU from the
// show's seed: the same seed gives the same bytes. Each lattice wraps with
// the volume's side, so the textures repeat without a seam.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

struct CloudyFogVolumes {
    static constexpr int kBaseSide = 128; // R8, the cloud's shape
    static constexpr int kDetailSide = 32; // R8, the fine erosion
    static constexpr int kCurlSide = 32; // RGBA8, a swirl that bends the lookups

    std::vector<std::uint8_t> base; // x fastest, then y, then z
    std::vector<std::uint8_t> detail;
    std::vector<std::uint8_t> curl; // four bytes a texel; alpha 255

    static CloudyFogVolumes bake(std::uint32_t seed);
    // The next mip level of a one-byte cube: each 2 x 2 x 2 block's mean.
    static std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& level, int side);
};

} // namespace quillet
