// One loop of a companion sampled into frames: a track per part position
// and paint kind (strokes first), each with a path, a width and an opacity
// per frame, scaled to a square of `size` points. Frame i belongs to i/30 s
// of the loop, whose phase comes from the wall clock so every copy shows the
// same frame at the same time.
#pragma once

#include <optional>
#include <vector>

#include "core/companion.h"
#include "core/companion_drawing.h"

namespace quillet {

struct CompanionFlipBook {
    struct Track {
        bool isFill = false;
        std::vector<VectorPath> paths;
        std::vector<double> widths;
        std::vector<double> opacities;
        bool operator==(const Track&) const = default;
    };

    std::vector<Track> tracks;
    int frames = 0;
    double duration = 0;
    // Whether frame i draws exactly what the frame before it drew (frame 0:
    // the last one), so a player can sleep through repeats.
    std::vector<bool> repeats;

    static CompanionFlipBook loop(Companion companion, double size);
    static CompanionFlipBook make(const std::vector<CompanionDrawing>& drawings, double size, double duration);

    bool sameFrame(int i, int j) const;
    // The frame on show at wall-clock seconds `now`.
    int frameAt(double now) const;
    // The first instant on a grid of `rate` a second, after `now`, at which
    // the frame on show differs from the one at `now`; none when no frame
    // ever differs.
    std::optional<double> nextChange(double now, double rate) const;
    // How many frames differ from the one before them.
    int changingFrames() const;
};

} // namespace quillet
