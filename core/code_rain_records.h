// What code rain hands its shaders each frame: one row triple per plane and
// the ten-row frame record, worked out from the model and the frame's times.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/code_rain.h"
#include "core/look_table.h"

namespace quillet {

// 48 bytes: grid (cell in drawable pixels, columns, rows, first slot), look
// (brightness, colour strength, softness, heads), depth (index, depth, and
// for a plane with cell levels its first level texel and the glyph level
// that suits its cells in a half-size picture; else 0, 0).
struct CodeRainPlaneGPU {
    std::array<float, 4> grid {};
    std::array<float, 4> look {};
    std::array<float, 4> depth {};
};
static_assert(sizeof(CodeRainPlaneGPU) == 48);

// 160 bytes, ten rows of four floats.
struct CodeRainUniforms {
    std::array<std::array<float, 4>, 10> rows {};
};
static_assert(sizeof(CodeRainUniforms) == 160);

struct CodeRainRecords {
    CodeRainRecords() = delete;

    static constexpr int glyphCount = 53;
    // How often a quickly changing cell changes its glyph, and the share of
    // cells that do (row 1 of the frame record).
    static constexpr float glyphChangesPerSecond = 2.2f;
    static constexpr float quickShare = 0.08f;
    static constexpr double stillTime = 8; // the still variant's frozen moment

    // The cell in drawable pixels: the plane's cell x drawable width / screen
    // width, or x the drawable width on a screen 1 point wide or less.
    static std::vector<CodeRainPlaneGPU> planeList(std::span<const CodeRain::Plane> planes,
        std::span<const int> firstSlots, double drawableWidth, double screenWidth);

    struct Frame {
        double width = 1; // drawable pixels
        double height = 1;
        double headroom = 1;
        double time = 0; // seconds since the start
        std::optional<double> leaving; // seconds since the exit began
        double leavingDuration = 0;
        bool still = false;
        double pictureWidth = 1;
        double pictureHeight = 1;
    };
    // The still variant shows 8 s and fades in over 3 s, the animated one
    // over 1 s; both fade out over the exit.
    static double rainTime(const Frame& frame);
    static double intensity(const Frame& frame);
    // Row 3 = (first, end, 4, 0): the planes the pass draws.
    static CodeRainUniforms uniforms(const Frame& frame, int first, int end,
        const LookTable& look = LookTable::standard());

    // The planes of the two offscreen pictures and of the main pass.
    struct Range {
        int first = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };
    static Range farPlanes(std::span<const CodeRain::Plane> planes);
    static Range middlePlanes(std::span<const CodeRain::Plane> planes);
    static Range mainPlanes(std::span<const CodeRain::Plane> planes);

    // The lit level of every cell of a range of planes at one moment, so a
    // pass reads one texel a cell instead of walking its column's streaks
    // pixel by pixel. Each plane's cells by rows from its first texel, one
    // after another. A texel is 0 for a dark cell, otherwise 1 + the level
    // (0 < level <= 1) x 65534, rounded: 16 bits that keep a dimly lit cell
    // apart from a dark one.
    struct CellLevels {
        Range planes;
        std::vector<int> firsts; // one a plane of the range
        std::vector<std::uint16_t> texels;
    };
    static CellLevels cellLevels(std::span<const CodeRain::Plane> planes, Range range);
    // From the streak slots (as CodeRain::fillSlots writes them), with the
    // level worked out in floats exactly as the streaks' shader does.
    static void fillCellLevels(CellLevels& levels, std::span<const CodeRain::Plane> planes,
        std::span<const int> firstSlots, std::span<const float> slots);
    // Notes in each of those planes' records where its levels start and the
    // glyph level (0 ... 3) whose texels come nearest the half-size
    // picture's pixels: log2(64 / half the cell), rounded down.
    static void noteCellLevels(std::vector<CodeRainPlaneGPU>& list, const CellLevels& levels);
    static double levelOf(std::uint16_t texel);

    // The glyph (0 ... 52) a cell of a plane shows at `time` (seconds, as a
    // float the way the shaders hold it): most cells keep theirs for a
    // while, a few change 2.2 times a second. Worked out in 32-bit integers
    // and floats, as the far pictures' shader does.
    static int glyphOf(int plane, int column, int row, float time);

    // The near planes' lit cells at one moment, in the order they are drawn:
    // plane by plane, each column's streaks in slot order, each streak's
    // cells from the top. Four floats a cell: column, row, the glyph's slice
    // (its glyph + 53 x the plane's place among the near planes) and the
    // streak's level there (0 < level <= 1), or headCell or cursorCell for a
    // streak's newest cell. Heads change their glyph six times as often.
    static constexpr float headCell = -1;
    static constexpr float cursorCell = -2;
    static void nearCells(std::span<const CodeRain::Plane> planes, Range near, std::span<const int> firstSlots,
        std::span<const float> slots, float time, std::vector<float>& out);
};

} // namespace quillet
