// Rain on real glass as the scene catalogue plays it: a photo of every
// screen before the show, then per screen the real-glass surface over its
// photo, or the painted rain where there is no photo or the GPU cannot draw it.
#pragma once

#include <functional>
#include <memory>

#include "effects/scene_catalogue.h"
#include "effects/screen_photographer.h"

namespace quillet {

class Screens;

class RainGlassScene {
public:
    using Photograph = std::function<void(
        const SceneCatalogue::Screens& screens, std::function<void(ScreenPhotographer::Result)> done)>;
    using Painted = std::function<SceneCatalogue::Surface(const EffectScreen&, EffectClock&, bool still)>;

    // The catalogue's makers with real glass's own; the painted rain of
    // `makers` is its fallback, and `screens` tell a laptop's own panel.
    static SceneCatalogue::Makers wire(
        SceneCatalogue::Makers makers, Photograph photograph, std::shared_ptr<const Screens> screens);

    // Photographs the screens into `photos` (the shader is built first, so
    // the first frame does not wait for it); a failure leaves the set as it
    // was and is handed to `done` as its description.
    static void prepare(const SceneCatalogue::Screens& screens, const Photograph& photograph,
        SceneCatalogue::ScreenPhotos& photos, SceneCatalogue::Done done);
    // Takes the screen's photo out of `photos`: a second surface for the same
    // screen is the painted one.
    static SceneCatalogue::Surface makeSurface(const EffectScreen& screen, EffectClock& clock,
        SceneCatalogue::ScreenPhotos& photos, bool still, bool builtIn, const Painted& painted);
};

} // namespace quillet
