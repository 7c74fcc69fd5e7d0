// The cloudy fog's scene parts: the noise (and, over a photo, the screens'
// photos) before the show, and a surface per screen.
#pragma once

#include <functional>

#include "effects/scene_catalogue.h"
#include "effects/screen_photographer.h"

namespace quillet {

class CloudyFogScene {
public:
    using Photograph = std::function<void(
        const SceneCatalogue::Screens& screens, std::function<void(ScreenPhotographer::Result)> done)>;

    // Bakes the play's noise, then, with photos, photographs the screens. A
    // photograph failure is handed on unchanged; without noise (no GPU for
    // the fog, now or earlier in the run) "the GPU couldn't make the cloud".
    static void prepare(const SceneCatalogue::Screens& screens, SceneCatalogue::FogPlay& play, bool withPhotos,
        const Photograph& photograph, SceneCatalogue::Done done);
    // None without noise or a GPU. The screen's photo stays in the play, so a
    // surface made again for it still draws over it.
    static SceneCatalogue::Surface makeSurface(
        const EffectScreen& screen, EffectClock& clock, SceneCatalogue::FogPlay& play, bool still);
};

} // namespace quillet
