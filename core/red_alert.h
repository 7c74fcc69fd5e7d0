// The red alert's timing and picture as numbers: the veil and its gate fade
// in over 2.5 s and out from wherever they stood when the exit began; the
// glow pulses once every 1.1 s, rising in the first 14 % of a beat and
// falling back with a cubic tail.
#pragma once

#include <array>
#include <optional>

#include "core/look_rgb.h"
#include "core/overlay_place.h"
#include "core/unit_bezier.h"

namespace quillet {

struct RedAlert {
    RedAlert() = delete;

    static constexpr double fadeSeconds = 2.5;
    static constexpr double beatSeconds = 1.1;
    static constexpr int pulseKeys = 66;
    static constexpr double animatedGlow = 0.1; // the glow's opacity under the pulse
    static constexpr UnitBezier fadeCurve = UnitBezier::easeInEaseOut();

    // One stop of the glow's radial gradient: sRGB, straight alpha.
    struct Stop {
        double location;
        double red, green, blue, alpha;
    };
    static constexpr std::array<Stop, 5> glowStops {{
        {0, 1.0, 0.3, 0.22, 0.95},
        {0.18, 1.0, 0.06, 0.05, 0.85},
        {0.5, 0.92, 0, 0.02, 0.58},
        {0.8, 0.7, 0, 0.02, 0.28},
        {1.0, 0.5, 0, 0.02, 0},
    }};

    // 0.1 + 0.9 s for a phase p in 0...1 of a beat.
    static double pulse(double phase);
    // The 66 key values, pulse(frac(i / 65)): the last equals the first.
    static std::array<float, pulseKeys> pulseKeyframes();
    // The keyframes at `t` seconds into the show, linearly between keys;
    // every surface of a show pulses in step with its clock.
    static double pulseAt(double t);

    // What the fade-in had reached `offset` seconds into the show.
    static double fadeFrom(double offset);
    // The opacity of the veil and the gate at `t` seconds into the show;
    // `leftAt` is when the exit began (seconds into the show) and lasts
    // `leavingDuration` seconds.
    static double gate(double t, std::optional<double> leftAt, double leavingDuration);
    // Nothing left to animate after `t`: the fade is done (and the exit, when leaving).
    static bool settled(double t, std::optional<double> leftAt, double leavingDuration);

    // The glow picture's pixels: a quarter of the points each way, at least 1.
    struct PictureSize {
        int width = 1;
        int height = 1;
        bool operator==(const PictureSize&) const = default;
    };
    static PictureSize pictureSize(double width, double height);
    // The gradient's centre and radius in the picture's pixels, y down.
    struct Glow {
        double x = 0;
        double y = 0;
        double radius = 1;
    };
    static Glow glow(const OverlayPlace& place);
};

} // namespace quillet
