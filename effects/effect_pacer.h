// Applies a show's paced frame rate to a surface's frame link, and says so
// when it changes.
#pragma once

#include <string>

#include "core/wall_date.h"

namespace quillet {

class EffectClock;
class FrameLink;

struct EffectPacer {
    std::string name;
    int base = 0; // the rate the effect asked for
    int current = 0; // the rate last applied to the link

    // Rounds halves away from zero.
    static EffectPacer make(std::string name, float fps);

    // Asks the clock for the pace at `now`; a new rate sets the link's range,
    // logs and marks "Effect paced".
    void update(FrameLink& link, const EffectClock& clock, WallDate now);
};

} // namespace quillet
