// Which screen effects a random pick may land on.
#pragma once

#include <vector>

#include "core/screen_effect.h"

namespace quillet {

struct ShuffleBag {
    // In declaration order. The alarm never plays at random; the effects drawn
    // over a still of the screen need Screen Recording, and the real ripple
    // also moves too much for Reduce Motion.
    static std::vector<ScreenEffect> eligibleEffects(bool screenRecordingAllowed, bool reduceMotion);
};

} // namespace quillet
