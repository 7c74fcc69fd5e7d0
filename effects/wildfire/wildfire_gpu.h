// The wildfire's programs and its quality preset, built once per process
// over the effects' GPU. The simulation's passes draw into its fields laid
// flat, one 2D draw each; the light's passes into the whole 3D light grid at
// once, the geometry stage sending each instance to its layer.
#pragma once

#include <QOpenGLShaderProgram>

#include <memory>
#include <optional>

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

    std::shared_ptr<QOpenGLShaderProgram> advect, divergence, pressure, project, lightSeed, lightSpread, march;
    std::shared_ptr<QOpenGLShaderProgram> emberStep; // captured by transform feedback
    std::shared_ptr<EffectPipeline> ember; // additive
    std::shared_ptr<EffectPipeline> composite; // over the embers
    std::shared_ptr<EffectPipeline> backdrop; // a still of the screen under everything

    // The ready-made flames' passes; absent when one does not build (every
    // fire then draws its own flames).
    struct Flames {
        std::shared_ptr<QOpenGLShaderProgram> card; // into the small flames, premultiplied over
        std::shared_ptr<QOpenGLShaderProgram> gather; // into the gathered flames, premultiplied over
        std::shared_ptr<QOpenGLShaderProgram> bright; // small flames to their bright part
        std::shared_ptr<EffectPipeline> composite; // fire, flames and glows over the embers
    };
    std::optional<Flames> flames;

private:
    WildfireGPU(EffectGPU& base, Wildfire::Quality quality) : base_(base), quality_(quality) {}
    EffectGPU& base_;
    Wildfire::Quality quality_;
};

} // namespace quillet
