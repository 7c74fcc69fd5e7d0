// The drawings of the filling and pet companions: hourglass, marble jar,
// falling blocks, battery, candle, the mascot, cat, goldfish and dog.
#pragma once

#include "core/companion.h"
#include "core/companion_drawing.h"

namespace quillet {

struct CompanionFillingPets {
    // True for the nine companions drawn here.
    static bool draws(Companion companion);
    // The drawing at t seconds (any finite t; phases wrap).
    static CompanionDrawing drawing(Companion companion, double t);
    static CompanionDrawing still(Companion companion);

    // The mascot's pose: where its eyes look, how open they are, how its head tilts.
    struct MascotPose {
        double lx = 0, ly = 0, blink = 1, tilt = 0;
    };
    static MascotPose mascotPose(double t);
};

} // namespace quillet
