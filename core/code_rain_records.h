// What code rain hands its shaders each frame: one row triple per plane and
// the ten-row frame record, worked out from the model and the frame's times.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/code_rain.h"
#include "core/look_table.h"

namespace quillet {

// 48 bytes: grid (cell in drawable pixels, columns, rows, first slot), look
// (brightness, colour strength, softness, heads), depth (index, depth, 0, 0).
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
};

} // namespace quillet
