// The wildfire's flame pictures, painted by our own recipe: four pages of
// 11 × 6 cells, one loop of 66 frames a page, two bytes a pixel (heat,
// cover) in a KTX 1 file of GL_RG8 layers. Deterministic: the same bytes on
// every run.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet {

struct FlamePages {
    static constexpr int pages = 4;
    static constexpr int cellWidth = 64;
    static constexpr int cellHeight = 128;
    static constexpr int columns = 11;
    static constexpr int rows = 6;
    static constexpr int width = columns * cellWidth; // 704: rows need no padding
    static constexpr int height = rows * cellHeight; // 768

    // Heat and cover of one pixel of frame `frame` (0…65) of page `page`;
    // (x, y) inside the cell, y from the top; the flame stands on the cell's
    // bottom edge.
    struct Pixel {
        std::uint8_t heat = 0;
        std::uint8_t cover = 0;
    };
    static Pixel paint(int page, int frame, int x, int y);

    // The whole KTX 1 file.
    static std::vector<std::uint8_t> ktx();
};

} // namespace quillet
