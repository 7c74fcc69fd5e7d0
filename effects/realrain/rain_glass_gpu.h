// What every rain-on-real-glass surface of the run shares: its programs over
// the effects' GPU (the still parts over the whole screen, and the rain over
// the grid cells it touches) and the GPU's limit on a frame's rows. Main
// thread only.
#pragma once

#include <cstddef>
#include <memory>

#include "effects/effect_pipeline.h"

namespace quillet {

class EffectGPU;

class RainGlassGPU {
public:
    // Built on first use over EffectGPU::shared(); none when it could not be
    // built, and then for the rest of the run.
    static RainGlassGPU* shared();
    // None (logged "Rain on real glass couldn't load its shader") when the
    // program fails.
    static std::unique_ptr<RainGlassGPU> make(EffectGPU& base);

    EffectGPU& base() const { return base_; }
    const std::shared_ptr<EffectPipeline>& pipeline() const { return pipeline_; }
    // The rain over cells of trails alone, drops alone, and both.
    const std::shared_ptr<EffectPipeline>& trailCells() const { return trailCells_; }
    const std::shared_ptr<EffectPipeline>& dropCells() const { return dropCells_; }
    const std::shared_ptr<EffectPipeline>& cells() const { return cells_; }
    // Rows of four floats one buffer texture can hold.
    std::size_t maxRows() const { return maxRows_; }

    static constexpr const char* kVertex = "rainGlassVertex";
    static constexpr const char* kFragment = "rainGlassFragment";
    static constexpr const char* kCellVertex = "rainGlassCellVertex";
    static constexpr const char* kCellFragment = "rainGlassCellFragment";
    static constexpr const char* kTrailsFragment = "rainGlassTrailsFragment";
    static constexpr const char* kDropsFragment = "rainGlassDropsFragment";

private:
    explicit RainGlassGPU(EffectGPU& base) : base_(base) {}
    EffectGPU& base_;
    std::shared_ptr<EffectPipeline> pipeline_;
    std::shared_ptr<EffectPipeline> cells_;
    std::shared_ptr<EffectPipeline> trailCells_;
    std::shared_ptr<EffectPipeline> dropCells_;
    std::size_t maxRows_ = 65536;
};

} // namespace quillet
