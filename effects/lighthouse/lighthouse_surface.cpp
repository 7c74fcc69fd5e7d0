/*
 * Builds the Lighthouse shader surface for one screen. The short make() finds the shared GPU and
 * pipeline and passes them to the full one, which also takes timing and a look table. What stays
 * fixed for a screen, such as the lamp's place and the haze, is worked out once; the draw step
 * copies it and adds size, beams, glare and intensity for each frame.
 */
#include "effects/lighthouse/lighthouse_surface.h"

#include "core/lighthouse.h"
#include "core/scene_variant.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"

namespace quillet {

std::shared_ptr<const EffectPipeline> LighthouseSurface::makePipeline(EffectGPU& gpu)
{
    return gpu.makeRenderPipeline("effectVertex", fragment, EffectPixelFormat::rgba16Float, EffectBlend::none);
}

std::shared_ptr<EffectSurface> LighthouseSurface::make(const EffectScreen& screen, EffectClock& clock, bool still)
{
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu)
        return nullptr;
    // Built once, also when it failed: the failure is logged once.
    static const std::shared_ptr<const EffectPipeline> pipeline = makePipeline(*gpu);
    if (!pipeline)
        return nullptr;
    return make(*gpu, pipeline, screen, clock, still);
}

std::shared_ptr<ShaderEffectSurface> LighthouseSurface::make(EffectGPU& gpu,
    std::shared_ptr<const EffectPipeline> pipeline, const EffectScreen& screen, EffectClock& clock, bool still,
    ShaderEffectSurface::Timing timing, const LookTable& look)
{
    // Callers may pass their own pipeline, so a null one is turned away here too.
    if (!pipeline)
        return nullptr;
    // The look is read once here, so later changes to the table do not reach a surface already
    // made.
    Lighthouse::Frame base;
    base.lampX = screen.place.notchX;
    base.lampY = Lighthouse::lampY(screen.place.notchY);
    base.screenWidth = screen.place.width;
    base.hazeShare = look.value(LookKnob::lighthouseHazeShare);
    base.haze = look.colour(LookColour::lighthouseHaze);

    ShaderEffectSurface::Recipe recipe;
    recipe.name = std::string(SceneVariant {SceneKind::lighthouse, still, std::nullopt}.name());
    recipe.pipeline = std::move(pipeline);
    recipe.quality = quality;
    recipe.draw = [base, still](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        // Each frame starts from a fresh copy, so nothing carries over from the one before.
        Lighthouse::Frame f = base;
        f.width = frame.size.width();
        f.height = frame.size.height();
        f.headroom = frame.headroom;
        f.pixelsPerPoint = frame.pixelsPerPoint;
        f.beams = Lighthouse::beams(still, frame.time, base.screenWidth);
        // Glare follows from this frame's beams, so they must be set first; the still variant has
        // none.
        f.glare = still ? 0 : Lighthouse::glare(f.beams);
        f.intensity = Lighthouse::intensity(frame.time, frame.leaving, frame.leavingDuration);
        const Lighthouse::Uniforms uniforms = Lighthouse::uniforms(f);
        // sizeof covers the whole block only while Uniforms holds its values inline, as std::array
        // does; a type that keeps them on the heap would upload the wrong bytes.
        if (const auto address = begun.uploads->upload(uniforms.data(), sizeof uniforms))
            table.setAddress(*address, 0);
    };
    return ShaderEffectSurface::make(gpu, screen, clock, std::move(recipe), std::move(timing));
}

} // namespace quillet
