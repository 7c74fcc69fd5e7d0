// One depth layer of the snowfall's grid of flake cells as its marks pass
// draws it: four signed 32-bit integers (16 bytes, std140 ivec4). Only the
// cells that can show on screen are drawn, one instance each.
#pragma once

#include <cstdint>
#include <vector>

#include "core/snowfall_uniforms.h"

namespace quillet {

struct SnowfallLayer {
    std::int32_t layer = 0; // 0 (nearest) ... 9
    std::int32_t firstColumn = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;

    bool operator==(const SnowfallLayer&) const = default;

    std::int64_t instances() const { return std::int64_t(rows) * columns; }

    // Every layer of the frame, nearest first (row 2 y of them).
    static std::vector<SnowfallLayer> all(const SnowfallUniforms& uniforms);
};

static_assert(sizeof(SnowfallLayer) == 16);

} // namespace quillet
