// The path every focus line, track, pulse and flame follows: half a stroke
// outside the island, from a tail along the top edge at the left, down and
// round the bottom, up and out along the top edge again, pixel-aligned so
// thin strokes stay crisp. Coordinates are y-down.
#pragma once

#include <array>
#include <vector>

namespace quillet {

struct OutlinePoint {
    double x = 0;
    double y = 0;
    bool operator==(const OutlinePoint&) const = default;
};

// A coordinate aligned for a stroke of `width` at display `scale`: on a
// pixel's centre for an odd pixel width, on a pixel edge for an even one.
double pixelAligned(double value, double width, double scale);

// Points at `spacing` of arc length along the polyline, keeping its first
// and last point. A spacing that is not a positive finite number gives the
// points back unchanged.
std::vector<OutlinePoint> evenlySpaced(const std::vector<OutlinePoint>& points, double spacing);

struct OutlinePath {
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };
    // The island's outline in the rectangle: its frame and corner radii.
    struct Island {
        Rect frame;
        double topRadius = 0;
        double bottomRadius = 0;
    };
    struct Frame {
        double left = 0;
        double right = 0;
        double bottom = 0;
        double top = 0;
        double earRadius = 0;
        double cornerRadius = 0;
        bool operator==(const Frame&) const = default;
    };
    // One drawing step; a tangent arc runs from the current point towards
    // `corner` and on towards `to`, rounded with `radius`.
    struct Op {
        enum class Kind { move, line, tangentArc };
        Kind kind = Kind::move;
        OutlinePoint to;
        OutlinePoint corner;
        double radius = 0;
    };

    static constexpr int kEarSegments = 16;
    static constexpr int kCurvePoints = 24;

    Island island;
    double lineWidth = 0;
    double scale = 1; // not a positive finite number: 1
    double tail = 0;

    Frame frame(const Rect& bounds) const;
    std::vector<Op> ops(const Rect& bounds) const;
    // start, end, fade start, fade end as fractions of the bounds' width.
    std::array<double, 4> gradientSpan(const Rect& bounds) const;
    // Lines and ears as they are; each arc as cubics of at most 90°,
    // each cubic flattened at 24 points.
    std::vector<OutlinePoint> flattened(const Rect& bounds) const;
    double length(const Rect& bounds) const;

    // The stroke end for a focus fraction: the whole left tail as soon as
    // the fraction is above 0, the right tail only at 1.
    static double trimEnd(double fraction, double body, double tail);
};

} // namespace quillet
