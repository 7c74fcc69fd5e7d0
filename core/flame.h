// The wick look's tiny flame at the tip of the line: its colours, its two
// shapes, the table of poses that makes it flicker, and where it sits on
// the outline. Flame coordinates are points, y-down, the origin at the foot
// of the flame; the tip points to -y before it is turned.
#pragma once

#include <array>
#include <vector>

#include "core/line_colours.h"
#include "core/outline_path.h"
#include "core/outline_track.h"

namespace quillet {

struct Flame {
    struct Colours {
        LineColours::RGB body;
        LineColours::RGB core;
        LineColours::RGB glow;
        bool operator==(const Colours&) const = default;
    };
    struct Pose {
        double lean = 0;    // radians
        double stretch = 1; // vertical scale
        double glow = 0.8;  // opacity of the glow
        bool operator==(const Pose&) const = default;
    };
    struct Placement {
        OutlinePoint point;
        double angle = 0; // radians, clockwise on y-down; 0 = tip up
    };
    // One closed shape: from `start` through two cubics back to `start`.
    struct Shape {
        OutlinePoint start;
        std::array<OutlinePoint, 3> out; // control, control, end
        std::array<OutlinePoint, 3> back;
    };

    static constexpr int kPoses = 49;
    static constexpr double kLoopSeconds = 4;
    static constexpr double kGlowDiameter = 12;
    static constexpr OutlinePoint kGlowCentre {0, -2.8};
    // The share of the way toward white of the core's colour.
    static constexpr double kCoreWhite = 0.65;
    // The glow's opacity in the still picture.
    static constexpr double kRestingGlow = 0.8;

    static Colours colours(const LineColours::RGB& tint);
    static const Shape& body();
    static const Shape& core();
    static const std::array<Pose, kPoses>& poses();
    // The pose at wall-clock `time`, between the two nearest table poses.
    static Pose poseAt(double time);
    // On a track of the outline without tails; a fraction that is not
    // finite counts as 0, and it is kept within 0.001...1.
    static Placement placement(const OutlineTrack& track, double fraction);
    // Angles made continuous: successive values differ by at most π.
    static std::vector<double> unwrapped(const std::vector<double>& angles);
};

} // namespace quillet
