// A cheap, well-mixed 32-bit integer hash for procedural noise: the same
// input gives the same bits on every build, so painted pictures stay stable.
#pragma once

#include <cstdint>

namespace quillet {

constexpr std::uint32_t integerHash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

} // namespace quillet
