// The wildfire's programs and its quality preset, built once per process
// over the effects' GPU. The simulation's passes draw into whole 3D targets
// at once: the geometry stage sends each instance to its layer.
#pragma once

#include <QOpenGLShaderProgram>

#include <memory>

#include "core/wildfire.h"
#include "effects/effect_pipeline.h"

namespace quillet {

class EffectGPU;

class WildfireGPU {
public:
    // Made on first use over EffectGPU::shared(); none for the rest of the run
    // when that fails (the attempt is not repeated).
    static WildfireGPU* shared();
    // None, logged "Wildfire couldn't load its shaders" after the build's own
    // line, when a program does not build.
    static std::unique_ptr<WildfireGPU> make(EffectGPU& base, Wildfire::Quality quality);
    // "software" on a software rasteriser, else the ordinary preset.
    static Wildfire::Quality machineQuality();

    EffectGPU& base() const { return base_; }
    const Wildfire::Quality& quality() const { return quality_; }

    std::shared_ptr<QOpenGLShaderProgram> advect, divergence, pressure, project, march, resolve;
    std::shared_ptr<QOpenGLShaderProgram> emberStep; // captured by transform feedback
    std::shared_ptr<EffectPipeline> ember; // additive
    std::shared_ptr<EffectPipeline> composite; // over the embers

private:
    WildfireGPU(EffectGPU& base, Wildfire::Quality quality) : base_(base), quality_(quality) {}
    EffectGPU& base_;
    Wildfire::Quality quality_;
};

} // namespace quillet
