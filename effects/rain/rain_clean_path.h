// The path one sliding drop wipes through the mist: its mask, where the mask
// lies, and which slice of it is cut out at each moment of the drop's loop.
#pragma once

#include <utility>

#include "core/rain_on_glass.h"
#include "effects/rain/rain_on_glass_paint.h"

namespace quillet {

struct RainCleanPath {
    RainOnGlassPaint::Placed picture; // box relative to `anchor`
    // The mask's extent below the anchor: the box's top, and that plus the
    // picture's height.
    std::pair<double, double> depths;
    RainOnGlass::Point anchor; // the drop's resting centre on the screen
    RainOnGlass::WindowFrames frames;
    double loop = 0; // s
    double firstSlide = 0; // s after the show's start
};

} // namespace quillet
