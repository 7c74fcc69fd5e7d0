// The lighthouse alarm's picture as numbers: a lamp at the island and two
// opposite beams turning about it once every nine seconds, seen from the
// side, with a glare when a beam swings towards the viewer. The shader
// surface and the settings previews draw from these.
#pragma once

#include <array>
#include <numbers>
#include <optional>
#include <span>

#include "core/look_rgb.h"

namespace quillet {

struct Lighthouse {
    Lighthouse() = delete;

    struct Beam {
        // Unit vector on the screen, y growing downwards.
        double x = 0;
        double y = 0;
        double length = 0; // points
        double gain = 0; // brightness factor
        double toward = 0; // 0...1: how much the beam points at the viewer

        bool operator==(const Beam&) const = default;
    };
    using Beams = std::array<Beam, 2>;

    static constexpr double turnSeconds = 9;
    static constexpr double startAngle = std::numbers::pi / 4;
    // cos and sin of the beams' 3.5-degree tilt, and the sine's square.
    static constexpr double tiltCos = 0.9981347984218669;
    static constexpr double tiltSin = 0.06104853953485687;
    static constexpr double tiltSinSquared = 0.0037269241793389824;
    static constexpr double stillGain = 0.55;
    static constexpr double fadeInSeconds = 4;

    // The beams at sweep angles `angle` and `angle` + pi, on a screen `width` points wide.
    static Beams beamsAt(double angle, double width);
    // At `time` seconds into the show; the still picture's beams when `still`.
    static Beams beams(bool still, double time, double width);
    // The largest toward to the sixth power; 0 without beams.
    static double glare(std::span<const Beam> beams);

    // The lamp's height below the top, in points, from the island's
    // `notchBottom` y: 45 % of the way down the notch.
    static double lampY(double notchBottomY);
    // The fade-in over 4 s times the exit fade; `leaving` in seconds since the exit began.
    static double intensity(double time, std::optional<double> leaving, double leavingDuration);

    // What one frame of the fragment function is given, 8 rows of 4 floats.
    struct Frame {
        double width = 0; // drawable pixels
        double height = 0;
        double headroom = 1;
        double pixelsPerPoint = 1;
        double lampX = 0; // points
        double lampY = 0;
        double screenWidth = 0; // points
        double intensity = 0;
        Beams beams {};
        double glare = 0;
        double hazeShare = 0.22; // look knob lighthouseHazeShare
        LookRgb haze {1.0, 0.82, 0.55}; // look colour lighthouseHaze
    };
    static constexpr LookRgb beamColour {1.0, 0.94, 0.8};
    using Uniforms = std::array<float, 32>;
    static Uniforms uniforms(const Frame& frame);
};

} // namespace quillet
