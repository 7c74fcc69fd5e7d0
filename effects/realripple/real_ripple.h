// The real ripple's scene parts: a photo of every screen before the show,
// and a surface per screen over its photo.
#pragma once

#include <functional>

#include "effects/scene_catalogue.h"
#include "effects/screen_photographer.h"

namespace quillet {

class RealRipple {
public:
    using Photograph = std::function<void(
        const SceneCatalogue::Screens& screens, std::function<void(ScreenPhotographer::Result)> done)>;

    // Photographs the screens into `photos`; a failure leaves the set as it
    // was and is handed to `done` as its description.
    static void prepare(const SceneCatalogue::Screens& screens, const Photograph& photograph,
        SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done);
    // None without a photo of the screen (a photo is not taken out when read)
    // or when the GPU cannot draw it.
    static SceneCatalogue::Surface makeSurface(const EffectScreen& screen, EffectClock& clock,
        const SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::RippleTuning tuning);
};

} // namespace quillet
