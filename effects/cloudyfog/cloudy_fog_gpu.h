// The cloudy fog's programs and quality preset, built once per process over
// the effects' GPU. Main thread only.
#pragma once

#include <memory>

#include "core/cloudy_fog.h"
#include "effects/effect_pipeline.h"

namespace quillet {

class EffectGPU;

class CloudyFogGPU {
public:
    // Built on first use over EffectGPU::shared(); none when it could not be
    // built, and then for the rest of the run.
    static CloudyFogGPU* shared();
    // None (logged "Cloudy fog couldn't load its shaders") when a program fails.
    static std::unique_ptr<CloudyFogGPU> make(EffectGPU& base);

    EffectGPU& base() const { return base_; }
    const CloudyFogQuality& quality() const { return quality_; }

    std::shared_ptr<EffectPipeline> march, resolve, pyramid, composite;
    // The composite without the cover's blur, and of the fog alone (no
    // photo): a software rasteriser pays for the branches not taken.
    std::shared_ptr<EffectPipeline> compositeClearCover, compositeAlone;

private:
    explicit CloudyFogGPU(EffectGPU& base) : base_(base) {}
    EffectGPU& base_;
    CloudyFogQuality quality_;
};

} // namespace quillet
