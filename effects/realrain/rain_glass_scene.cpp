/*
 * Plugs rain on real glass into the catalogue's makers as two steps that share one set of photos.
 * prepare fills the set, and makeSurface later uses up the photo of its screen. A missing photo,
 * GPU or surface ends in the painted rain, or in null when there is none.
 */
#include "effects/realrain/rain_glass_scene.h"

#include "effects/rain/rain_on_glass_surface.h"
#include "effects/realrain/rain_glass_gpu.h"
#include "effects/realrain/rain_glass_surface.h"

namespace quillet {

SceneCatalogue::Makers RainGlassScene::wire(
    SceneCatalogue::Makers makers, Photograph photograph, std::shared_ptr<const Screens> screens)
{
    makers.glassRainPrepare = [photograph](const SceneCatalogue::Screens& shown, SceneCatalogue::ScreenPhotos& photos,
                                  SceneCatalogue::Done done) {
        // The cover hands in its own photographer, which leaves its windows out.
        prepare(shown, photos.photograph ? photos.photograph : photograph, photos, std::move(done));
    };
    // Copies the painted maker out of `makers`, which keeps its own, and holds `screens` for as
    // long as this maker lives.
    makers.glassRain = [painted = makers.paintedRain, screens](const EffectScreen& screen, EffectClock& clock,
                           SceneCatalogue::ScreenPhotos& photos, bool still) {
        return makeSurface(
            screen, clock, photos, still, RainOnGlassSurface::isBuiltIn(screens.get(), screen.displayID), painted);
    };
    return makers;
}

void RainGlassScene::prepare(const SceneCatalogue::Screens& screens, const Photograph& photograph,
    SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done)
{
    RainGlassGPU::shared();
    // The set outlives the preparation: the catalogue's answer holds it.
    photos.take(screens, photograph, std::move(done));
}

SceneCatalogue::Surface RainGlassScene::makeSurface(const EffectScreen& screen, EffectClock& clock,
    SceneCatalogue::ScreenPhotos& photos, bool still, bool builtIn, const Painted& painted)
{
    const auto found = photos.byScreen.find(screen.displayID);
    if (found != photos.byScreen.end()) {
        const QImage photo = std::move(found->second);
        // The photo leaves the set even if the surface then fails, so a later call for this screen
        // goes straight to the painted rain.
        photos.byScreen.erase(found);
        if (RainGlassGPU* gpu = RainGlassGPU::shared())
            if (auto surface = RainGlassSurface::make(*gpu, screen, clock, photo, still, builtIn))
                return surface;
    }
    return painted ? painted(screen, clock, still) : nullptr;
}

} // namespace quillet
