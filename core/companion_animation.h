// What a companion looks like at a time, its still picture and the length of
// its loop, sampled at 30 frames a second.
#pragma once

#include "core/companion.h"
#include "core/companion_drawing.h"

namespace quillet {

struct CompanionAnimation {
    static constexpr double kSampleRate = 30;

    // A time that is not finite counts as 0; negative times wrap like any other.
    static CompanionDrawing drawing(Companion companion, double t);
    // Built once per companion on first use and kept.
    static const CompanionDrawing& still(Companion companion);
    static int loopFrameCount(Companion companion);
    static double loopSeconds(Companion companion) { return loopFrameCount(companion) / kSampleRate; }
};

} // namespace quillet
