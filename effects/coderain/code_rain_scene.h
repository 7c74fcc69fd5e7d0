// Code rain's two makers for the scene catalogue: the preparation that draws
// the glyphs once per run, and one surface per screen.
#pragma once

#include "effects/scene_catalogue.h"

namespace quillet {

struct CodeRainScene {
    CodeRainScene() = delete;

    // Ready once the shared glyphs, their texture and the pipelines are made;
    // never a failure: a surface that still lacks them is not made.
    static void prepare(SceneCatalogue::Done done);
    static SceneCatalogue::Surface make(const EffectScreen& screen, EffectClock& clock, std::uint32_t seed, bool still);
};

} // namespace quillet
