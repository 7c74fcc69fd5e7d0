// Mixing two colours the way the eye sees halfway: in the OKLab space.
#pragma once

#include "core/line_colours.h"

namespace quillet {

struct ColourMix {
    // `by` 0 gives `from`, 1 gives `to`; clamped to 0...1.
    static LineColours::RGB perceptual(const LineColours::RGB& from, const LineColours::RGB& to, double by);
};

} // namespace quillet
