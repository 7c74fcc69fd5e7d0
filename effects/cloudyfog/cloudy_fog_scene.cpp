/*
 * Prepares what the fog needs before a show and then makes a surface for each screen. prepare
 * stores the noise and any photos in the FogPlay, and makeSurface only reads them from there, so
 * it has to come second. Each path through prepare reports once through finish.
 */
#include "effects/cloudyfog/cloudy_fog_scene.h"

#include <string>

#include "core/cloudy_fog.h"
#include "effects/cloudyfog/cloudy_fog_gpu.h"
#include "effects/cloudyfog/cloudy_fog_noise.h"
#include "effects/cloudyfog/cloudy_fog_surface.h"

namespace quillet {

void CloudyFogScene::prepare(const SceneCatalogue::Screens& screens, SceneCatalogue::FogPlay& play,
    bool withPhotos, const Photograph& photograph, SceneCatalogue::Done done)
{
    // Owns a copy of done, so it still works when the photographs arrive after prepare has
    // returned.
    auto finish = [done](std::optional<std::string> failure) {
        if (done)
            done(std::move(failure));
    };
    CloudyFogGPU* gpu = CloudyFogGPU::shared();
    // Noise already in the play is kept, so preparing again doesn't bake it again.
    if (gpu && !play.noise)
        play.noise = CloudyFogNoise::make(gpu->base(), play.seed);
    play.hasNoise = play.noise != nullptr;
    if (!play.noise) {
        finish(std::string(CloudyFog::kNoGPU));
        return;
    }
    if (!withPhotos) {
        finish(std::nullopt);
        return;
    }
    if (!photograph) {
        finish(std::string(ScreenPhotographer::describe(ScreenPhotographer::Failure::screenListFailed)));
        return;
    }
    // play is captured by reference and must outlive the photographing.
    photograph(screens, [&play, finish](ScreenPhotographer::Result result) {
        if (!result) {
            finish(std::string(ScreenPhotographer::describe(result.error())));
            return;
        }
        play.photos = std::move(*result);
        finish(std::nullopt);
    });
}

SceneCatalogue::Surface CloudyFogScene::makeSurface(
    const EffectScreen& screen, EffectClock& clock, SceneCatalogue::FogPlay& play, bool still)
{
    CloudyFogGPU* gpu = CloudyFogGPU::shared();
    if (!play.noise || !gpu)
        return nullptr;
    // A screen without a photo gets a null image and shows the fog alone.
    const auto photo = play.photos.find(screen.displayID);
    return CloudyFogSurface::make(
        *gpu, screen, clock, play.noise, photo == play.photos.end() ? QImage() : photo->second, still);
}

} // namespace quillet
