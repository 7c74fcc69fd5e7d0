// One frame's drops, trails and grid as the rows of four 32-bit values that
// go to the GPU in one buffer: the drops' rows, the trails' rows, then the
// grid's cell ends, its entries and the quarters of cells that any of their
// entries' boxes overlap (cell × 4 + quarter, left to right then top to
// bottom), as unsigned words. A frame that would not fit
// the GPU's limit leaves out its trails, then its drops, rather than be read
// past the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rain_glass_items.h"

namespace quillet {

struct RainGlassRows {
    std::vector<std::array<float, 4>> rows;
    int drops = 0;
    int trails = 0;
    int gridColumns = 1;
    int gridRows = 1;
    std::uint32_t cellEndsAt = 0; // in 32-bit words from the buffer's start
    std::uint32_t entriesAt = 0;
    // The quarters of cells the rain touches: first those of cells with
    // trails alone, then drops alone, then both; in cell order within each.
    std::uint32_t cellsAt = 0;
    int cells = 0;
    int trailQuarters = 0;
    int dropQuarters = 0;
    int bothQuarters = 0;
    bool trimmed = false; // something was left out to fit

    static constexpr std::size_t kRowsPerItem = 5;

    // `maxRows`: how many rows of four the GPU can read from one buffer.
    static RainGlassRows pack(const std::vector<RainGlassItems::GlassDrop>& drops,
        const std::vector<RainGlassItems::GlassTrail>& trails, double width, double height, std::size_t maxRows);

    // The unsigned word at `index` (past the items' rows), as the GPU reads it.
    std::uint32_t word(std::size_t index) const;
};

} // namespace quillet
