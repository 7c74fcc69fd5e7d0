// The record rain on real glass draws each frame with (std140: rows of four
// floats): the look knobs, the stage of the show, the grid's size and the
// cover's melt. Two records are the same when every field is equal.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/look_table.h"
#include "core/rain_glass_stage.h"

namespace quillet {

struct alignas(16) RainGlassUniforms {
    std::array<float, 4> fogColour {0, 0, 0, 1};
    std::array<float, 2> size {};
    std::array<float, 2> grid {};
    float cell = 32;
    float scale = 1;
    float fog = 0;
    float water = 0;
    float opacity = 0;
    float haze = 0;
    float beads = 0;
    float halo = 1.55f;
    float lensRim = 1.3f;
    float melt = 0;
    float tint = 0;
    float backdrop = 0; // 1 when the pass reads the still parts' picture
    std::array<float, 4> meltColour {0, 0, 0, 1};
    float dim = 0;
    std::array<float, 3> padding {};
    bool operator==(const RainGlassUniforms&) const = default;

    // The cover's look as the record takes it.
    struct Melt {
        double blur = 0;
        double tint = 0;
        std::array<float, 3> colour {0, 0, 0};
    };

    // `melt`: the cover's look while the surface holds its blurred copy;
    // none draws no melt.
    static RainGlassUniforms make(const RainGlassStage& stage, double width, double height, int columns, int rows,
        double scale, const std::optional<Melt>& melt, const LookTable& look = LookTable::standard());
};

static_assert(sizeof(RainGlassUniforms) == 112);
static_assert(offsetof(RainGlassUniforms, meltColour) == 80);
static_assert(offsetof(RainGlassUniforms, dim) == 96);

} // namespace quillet
