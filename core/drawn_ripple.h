// The drawn ripple's rings as numbers: a ring is born at the island every
// 1.5 s, grows to the farthest corner and fades over its 7.5 s life; the
// Reduce Motion form shows three fixed rings that fade in once. The ring
// list is what the shader gets: all radii (points), then all strengths.
#pragma once

#include <array>
#include <optional>

#include "core/overlay_place.h"
#include "core/unit_bezier.h"

namespace quillet {

struct DrawnRipple {
    DrawnRipple() = delete;

    static constexpr int ringCount = 5;
    static constexpr int stillRingCount = 3;
    static constexpr double ringEvery = 1.5; // seconds
    static constexpr double ringLife = 7.5; // seconds
    static constexpr double envelopeSeconds = 2.6;
    static constexpr double stillFadeSeconds = 1.2;
    static constexpr UnitBezier grow {0.22, 0.6, 0.35, 1};

    using Rings = std::array<double, 2 * ringCount>;
    using StillRings = std::array<double, 2 * stillRingCount>;

    // `t`: seconds since the show's start; `leftAt`: seconds from the start to
    // the moment the exit began (read only when `leaving`); `size`: the
    // largest radius in points. Older rings first; empty slots hold 0.
    static Rings rings(double leftAt, bool leaving, double t, double size);
    static StillRings stillRings(double t, double size);

    // From the island's bottom to the overlay's farthest corner, points.
    static double farthestCorner(const OverlayPlace& place);
    // The largest radius: 1.155 x the farthest corner.
    static double size(const OverlayPlace& place);
    // The moving ripple's fade-in: ease-out over 2.6 s; 0 before the start.
    static double envelope(double t);
    // The whole picture's strength: the envelope (1 when still) times the exit fade.
    static double strength(bool still, double t, std::optional<double> leaving, double leavingDuration);

    // What one frame of the shader is given, 5 rows of 4 floats: the drawable
    // and the island in its pixels, the pixels per point, the strength, the
    // ring count, and the ring list (radii in points) padded with zeros.
    using Uniforms = std::array<float, 20>;
    struct Frame {
        double width = 0; // drawable pixels
        double height = 0;
        double pixelsPerPoint = 1;
        OverlayPlace place;
        bool still = false;
        double t = 0; // seconds since the show's start
        std::optional<double> leftAt; // seconds from the start to the exit's start
        std::optional<double> leaving; // seconds since the exit began
        double leavingDuration = 0;
    };
    static Uniforms uniforms(const Frame& frame);
};

} // namespace quillet
