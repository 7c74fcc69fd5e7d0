/*
 * Makes the Fireflies scene's surface for one screen by handing everything to
 * FirefliesSurface::make, with its default timing.
 */
#include "effects/fireflies/fireflies_scene.h"

#include "effects/fireflies/fireflies_surface.h"

namespace quillet {

SceneCatalogue::Surface FirefliesScene::make(const EffectScreen& screen, EffectClock& clock, std::uint32_t seed,
    bool still)
{
    return FirefliesSurface::make(screen, clock, seed, still);
}

} // namespace quillet
