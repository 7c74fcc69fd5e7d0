// The screen effects' drawings as the scene catalogue's makers. An effect
// whose drawing is not listed plays as the catalogue's stand-in.
#pragma once

#include "effects/scene_catalogue.h"

namespace quillet {

struct EffectMakers {
    EffectMakers() = delete;

    static SceneCatalogue::Makers make();
};

} // namespace quillet
