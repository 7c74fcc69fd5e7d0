// The settings miniature of code rain: three depth layers of one rain model,
// the cells each layer lights at a moment, their colours and the glyph each
// cell shows. Pure arithmetic; the picture only stamps what this gives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/code_rain.h"
#include "core/look_rgb.h"

namespace quillet {

struct CodeRainPreviewModel {
    CodeRainPreviewModel() = delete;

    struct Layer {
        double cell = 0; // points
        double presence = 0;
        double secondsAcross = 0;
        double brightness = 0;
        double colourStrength = 0;
        double blur = 0; // Gaussian sigma, points
        bool heads = false;
    };
    static constexpr int layerCount = 3;
    // Far to near.
    static const std::array<Layer, layerCount>& layers();

    struct Grid {
        int columns = 0;
        double cell = 0; // points, square
        int rows = 0;
        bool operator==(const Grid&) const = default;
    };
    // At least six columns; none for a size below a point or not finite.
    static std::optional<Grid> grid(int layer, double width, double height);

    static constexpr std::int64_t seed = 7;
    static constexpr double lapSeconds = 2.2;
    static constexpr LookRgb veilColour {0.008, 0.035, 0.016};
    // Every glyph changes at once each lap.
    static std::int64_t lap(double time);
    // Index into `count` glyph images; -1 when there are none.
    static int glyphIndex(int layer, int column, int row, std::int64_t lap, int count);

    struct Cell {
        int column = 0;
        int row = 0;
        LookRgb colour; // sRGB
        double opacity = 0;
        int glyph = -1;
        bool operator==(const Cell&) const = default;
    };
    // The lit cells of one layer at `time`, in drawing order.
    static std::vector<Cell> cells(int layer, const Grid& grid, double time, int glyphCount);
    // A ramp colour pulled towards grey by the layer's colour strength.
    static LookRgb tone(const LookRgb& colour, double strength);
};

} // namespace quillet
