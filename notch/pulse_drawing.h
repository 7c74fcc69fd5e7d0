// How a focus line draws its pulse: as retained layers with cached stills
// and dirty boxes (the notch), or as a picture redrawn whole on each frame
// (the settings' previews), moving or standing 120 pt along the line.
#pragma once

namespace quillet {

struct PulseDrawing {
    enum class Kind { layers, picture };
    Kind kind = Kind::layers;
    bool moving = true; // the picture's pulse runs

    static constexpr PulseDrawing layers() { return {Kind::layers, true}; }
    static constexpr PulseDrawing picture(bool moving) { return {Kind::picture, moving}; }
    bool operator==(const PulseDrawing&) const = default;
};

} // namespace quillet
