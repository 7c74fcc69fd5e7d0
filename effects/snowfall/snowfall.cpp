#include "effects/snowfall/snowfall.h"

#include "effects/effect_gpu.h"
#include "effects/renderer_preset.h"

namespace quillet {

SnowfallStage::Context Snowfall::contextOf(bool still, bool veil, const SceneCatalogue::SnowfallNumbers& numbers)
{
    return {still, veil, numbers[0], numbers[1], numbers[2]};
}

std::shared_ptr<EffectSurface> Snowfall::makeSurface(
    const EffectScreen& screen, EffectClock& clock, const SnowfallStage::Context& context, const Backdrop& backdrop)
{
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu)
        return nullptr;
    // Read (and logged) once; every preset of this effect draws at the same
    // scale and rate here.
    RendererPreset::shared();
    SnowfallVeil::Backdrop veil;
    veil.opaque = backdrop.hasCompositor && !backdrop.hasCompositor();
    // Without a veil a photo is only needed to stand in for the screen.
    if (backdrop.photo && (context.showsVeil || veil.opaque))
        veil.photo = backdrop.photo(screen.displayID);
    return SnowfallStage::make(*gpu, screen, clock, context, std::move(veil));
}

decltype(SceneCatalogue::Makers::snowfall) Snowfall::maker(Backdrop backdrop)
{
    return [backdrop = std::move(backdrop)](const EffectScreen& screen, EffectClock& clock, bool still, bool veil,
               SceneCatalogue::SnowfallNumbers numbers) {
        return makeSurface(screen, clock, contextOf(still, veil, numbers), backdrop);
    };
}

} // namespace quillet
