// The lighthouse on one screen: the shader surface at half resolution and
// 30 fps, drawing `lighthouseFragment` over the whole screen from the beams
// of each frame's time. Main thread only.
#pragma once

#include <memory>

#include "core/look_table.h"
#include "effects/shader_effect_surface.h"

namespace quillet {

class EffectClock;
class EffectGPU;
struct EffectPipeline;
struct EffectScreen;

class LighthouseSurface {
public:
    LighthouseSurface() = delete;

    static constexpr const char* fragment = "lighthouseFragment";
    static constexpr ShaderEffectSurface::Quality quality {0.5, 30};

    // The program's: on the shared GPU, with the pipeline built once per run.
    // None when the GPU side cannot be built.
    static std::shared_ptr<EffectSurface> make(const EffectScreen& screen, EffectClock& clock, bool still);

    static std::shared_ptr<ShaderEffectSurface> make(EffectGPU& gpu, std::shared_ptr<const EffectPipeline> pipeline,
        const EffectScreen& screen, EffectClock& clock, bool still,
        ShaderEffectSurface::Timing timing = ShaderEffectSurface::Timing::standard(),
        const LookTable& look = LookTable::standard());
    // Built on `gpu`; none (logged) when it does not build.
    static std::shared_ptr<const EffectPipeline> makePipeline(EffectGPU& gpu);
};

} // namespace quillet
