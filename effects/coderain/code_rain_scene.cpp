/*
 * Passes the catalogue's two calls on to the shared kit and the surface maker; preparation reports
 * no error, so a failed build shows as a null surface.
 */
#include "effects/coderain/code_rain_scene.h"

#include "effects/coderain/code_rain_kit.h"
#include "effects/coderain/code_rain_surface.h"

namespace quillet {

void CodeRainScene::prepare(SceneCatalogue::Done done)
{
    CodeRainKit::shared().prepare([done = std::move(done)] {
        if (done)
            done(std::nullopt);
    });
}

SceneCatalogue::Surface CodeRainScene::make(const EffectScreen& screen, EffectClock& clock, std::uint32_t seed,
    bool still)
{
    return CodeRainSurface::make(screen, clock, seed, still);
}

} // namespace quillet
