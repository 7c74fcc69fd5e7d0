// Where the lighthouse's small settings picture puts its lamp, beams and
// glare, from the full-screen lighthouse's beams on the 1512-point sample
// screen scaled into the picture. Points, y down, from the picture's corner.
#pragma once

#include <vector>

#include "core/lighthouse.h"

namespace quillet {

struct LighthousePreviewGeometry {
    LighthousePreviewGeometry() = delete;

    static constexpr double sampleWidth = 1512;
    static constexpr double lampHeight = 25.6; // 0.8 of the sample notch's 32
    static constexpr double spreadFactor = 0.07869995802227205;
    static constexpr double narrowest = 2.5; // half-width at the tip
    static constexpr double smallestGlare = 3;

    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    // A lit triangle from the lamp to the two corners at the tip.
    struct Beam {
        Point tip; // where the gradient ends
        Point left;
        Point right;
        double opacity = 0; // at the lamp, fading to 0 at the tip
        bool operator==(const Beam&) const = default;
    };

    static Point lamp(double width);
    // `still`: the calm picture (angle 0, no sweep); else `time` seconds into
    // the sweep. Beams 1 sample point long or shorter are left out.
    static std::vector<Beam> beams(double width, bool still, double time);
    static std::vector<Beam> beams(double width, const Lighthouse::Beams& beams);
    // The glare's radius round the lamp.
    static double glareRadius(double width, bool still, double glare);
};

} // namespace quillet
