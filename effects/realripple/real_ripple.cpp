/*
 * Takes the screens' photos before the show and builds a ripple surface for a screen from its
 * photo, or gives null when the photo or the GPU is missing.
 */
#include "effects/realripple/real_ripple.h"

#include "effects/effect_gpu.h"
#include "effects/realripple/real_ripple_surface.h"

namespace quillet {

void RealRipple::prepare(const SceneCatalogue::Screens& screens, const Photograph& photograph,
    SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done)
{
    // The set outlives the preparation: the catalogue's answer holds it.
    photos.take(screens, photograph, std::move(done));
}

SceneCatalogue::Surface RealRipple::makeSurface(const EffectScreen& screen, EffectClock& clock,
    const SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::RippleTuning tuning)
{
    // The photo is only looked up and stays in the set, so a second surface for the screen can use
    // it again.
    const auto photo = photos.byScreen.find(screen.displayID);
    EffectGPU* gpu = EffectGPU::shared();
    if (photo == photos.byScreen.end() || !gpu)
        return nullptr;
    return RealRippleSurface::make(
        *gpu, screen, clock, photo->second, {tuning.strength, tuning.waveSize, tuning.buildUp});
}

} // namespace quillet
