// The drawings of the cooking and growing companions: noodle bowl, soup pot,
// tea, pour-over coffee, rising bread, plant, tree, moon and constellation.
#pragma once

#include "core/companion.h"
#include "core/companion_drawing.h"

namespace quillet {

struct CompanionCookingGrowing {
    // True for the nine companions drawn here.
    static bool draws(Companion companion);
    // The drawing at t seconds (any finite t; phases wrap).
    static CompanionDrawing drawing(Companion companion, double t);
    static CompanionDrawing still(Companion companion);
};

} // namespace quillet
