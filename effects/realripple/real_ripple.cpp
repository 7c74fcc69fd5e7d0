#include "effects/realripple/real_ripple.h"

#include <string>

#include "effects/effect_gpu.h"
#include "effects/realripple/real_ripple_surface.h"

namespace quillet {

void RealRipple::prepare(const SceneCatalogue::Screens& screens, const Photograph& photograph,
    SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done)
{
    if (!photograph) {
        if (done)
            done(std::string(ScreenPhotographer::describe(ScreenPhotographer::Failure::screenListFailed)));
        return;
    }
    // The set outlives the scene's preparation: the catalogue holds it.
    photograph(screens, [&photos, done = std::move(done)](ScreenPhotographer::Result result) {
        if (!result) {
            if (done)
                done(std::string(ScreenPhotographer::describe(result.error())));
            return;
        }
        photos.byScreen = std::move(*result);
        if (done)
            done(std::nullopt);
    });
}

SceneCatalogue::Surface RealRipple::makeSurface(const EffectScreen& screen, EffectClock& clock,
    const SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::RippleTuning tuning)
{
    const auto photo = photos.byScreen.find(screen.displayID);
    EffectGPU* gpu = EffectGPU::shared();
    if (photo == photos.byScreen.end() || !gpu)
        return nullptr;
    return RealRippleSurface::make(
        *gpu, screen, clock, photo->second, {tuning.strength, tuning.waveSize, tuning.buildUp});
}

} // namespace quillet
