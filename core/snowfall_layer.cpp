/*
 * Works out which block of grid cells each depth layer must draw to cover the view plus a margin.
 */
#include "core/snowfall_layer.h"

#include <algorithm>
#include <cmath>

namespace quillet {

std::vector<SnowfallLayer> SnowfallLayer::all(const SnowfallUniforms& uniforms)
{
    const auto& r = uniforms.rows;
    const int count = std::max(0, int(r[2][1]));
    const double focal = std::max(double(r[2][0]), 1e-6);
    std::vector<SnowfallLayer> layers;
    layers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 over the layers; a lone layer takes 0, which avoids 0 / 0.
        const double f = count < 2 ? 0.0 : double(i) / (count - 1);
        // Depths grow by a constant ratio: from 1 to 16, the halfway layer lies at 4.
        const double depth = double(r[2][2]) * std::pow(double(r[2][3]) / r[2][2], f);
        const double cell = std::max(depth / r[3][3], 1.0) * r[3][0];
        const double visibleWidth = depth / focal * r[0][0];
        const double visibleHeight = depth / focal * r[0][1];
        const double margin = (0.5 * f + 0.5) * 1.5 * r[3][2];
        SnowfallLayer layer;
        layer.layer = i;
        layer.firstColumn =
            std::int32_t(std::floor((-0.5 * visibleWidth - margin - (0.85 + 0.3 * f) * r[1][0]) / cell) - 1);
        // The extra cells make up for rounding and the early start. With width 10, margin 1, cell
        // 2 and no shift, columns start at -4 and number 9, spanning -8 to 10 around the needed -6
        // to 6.
        layer.rows = std::int32_t(std::ceil((visibleHeight + 2 * margin) / cell) + 3);
        layer.columns = std::int32_t(std::ceil((visibleWidth + 2 * margin) / cell) + 3);
        layers.push_back(layer);
    }
    return layers;
}

} // namespace quillet
