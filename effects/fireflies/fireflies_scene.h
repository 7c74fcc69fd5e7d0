// Fireflies' maker for the scene catalogue: one surface per screen.
#pragma once

#include "effects/scene_catalogue.h"

namespace quillet {

struct FirefliesScene {
    FirefliesScene() = delete;

    static SceneCatalogue::Surface make(const EffectScreen& screen, EffectClock& clock, std::uint32_t seed, bool still);
};

} // namespace quillet
