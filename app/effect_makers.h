// The screen effects' real makers, over the catalogue's stand-ins: one line
// per effect that draws.
#pragma once

#include "effects/scene_catalogue.h"

namespace quillet {

struct EffectMakers {
    static SceneCatalogue::Makers all();
};

} // namespace quillet
