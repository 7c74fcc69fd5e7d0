// The seeded rain as the real-glass shader reads it: once per surface one
// item per drop, and every frame the visible drops and trails as 80-byte GPU
// records plus a grid of cells that lists which of them may touch each cell.
// Pure arithmetic over the shared rain model. Points, y downward, seconds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rain_on_glass.h"

namespace quillet {

struct RainGlassItems {
    RainGlassItems() = delete;

    // One drop as the shader draws it this frame (five rows of four floats).
    struct GlassDrop {
        std::array<float, 4> lumps {};
        std::array<float, 4> turns {};
        std::array<float, 2> centre {};
        std::array<float, 2> radii {};
        float widest = 0;
        float flatness = 0;
        float lean = 0;
        float opacity = 0;
        float tilt = 0;
        float taper = 0;
        float lens = 0;
        float pad = 0; // the drop's reach, filled in by the surface
        bool operator==(const GlassDrop&) const = default;
    };

    // One trail this frame; depths are points below the anchor.
    struct GlassTrail {
        std::array<float, 2> anchor {};
        std::array<float, 2> waveSize {};
        std::array<float, 2> waveLength {1, 1};
        std::array<float, 2> waveTurn {};
        float head = 0;
        float filmTop = 0;
        float filmFade = 0;
        float filmEnd = 0;
        float clearTop = 0;
        float clearFade = 0;
        float filmHalf = 0;
        float filmSlope = 0;
        float clearHalf = 0;
        float clearSlope = 0;
        float waverLength = 0;
        float waverPhase = 0;
        bool operator==(const GlassTrail&) const = default;
    };

    struct GlassItem {
        RainOnGlass::Drop drop;
        std::optional<RainOnGlass::Cycle> loop; // none when still
        double lens = 0;
        std::array<float, 4> lumps {};
        std::array<float, 4> turns {};
        // The parts of the trail that never change; none when still or when
        // the drop never slides deeper than a point.
        std::optional<GlassTrail> trail;
    };

    struct Frame {
        std::vector<GlassDrop> drops;
        std::vector<GlassTrail> trails;
    };

    // Cells numbered row by row; cell c's entries run from cellEnds[c - 1]
    // (0 for the first) to cellEnds[c]; the last value is the total. A
    // trail's entry has the top bit set. Trails come first in every cell.
    struct GlassGrid {
        int columns = 1;
        int rows = 1;
        std::vector<std::uint32_t> cellEnds;
        std::vector<std::uint32_t> entries;
        bool operator==(const GlassGrid&) const = default;
    };

    static constexpr std::uint32_t kTrailBit = 0x80000000u;
    static constexpr double kCell = 32;

    static std::vector<GlassItem> makeGlassItems(
        const std::vector<RainOnGlass::Drop>& drops, bool still, double screenHeight);
    static Frame glassFrame(const std::vector<GlassItem>& items, double t, double width, double height);
    static GlassGrid glassGrid(const std::vector<GlassDrop>& drops, const std::vector<GlassTrail>& trails,
        double width, double height, double cell = kCell);
    // The points a drop or trail is listed over in the grid: left, top,
    // right, bottom.
    using Box = std::array<double, 4>;
    static Box box(const GlassDrop& drop);
    static Box box(const GlassTrail& trail);

    // How far from its centre a drop can bend the picture, for `scale`
    // pixels a point; 1e9 for a degenerate shape.
    static float reach(const GlassDrop& drop, double scale);
    // dx/dy of a trail's wander at depth y.
    static double wanderSlope(const RainOnGlass::Wander& wander, double y);
};

static_assert(sizeof(RainGlassItems::GlassDrop) == 80);
static_assert(sizeof(RainGlassItems::GlassTrail) == 80);

} // namespace quillet
