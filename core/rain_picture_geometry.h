// The arithmetic of the rain's pictures: where a mist speck is repeated so
// the tile joins without a seam, a trail's centre line and the strips along
// it, and the boxes its film and clean-path pictures take. Points, y down.
#pragma once

#include <optional>
#include <vector>

#include "core/rain_on_glass.h"
#include "core/screen_info.h"

namespace quillet {

struct RainPictureGeometry {
    RainPictureGeometry() = delete;

    using Point = RainOnGlass::Point;

    struct SpinePoint {
        Point point; // relative to the drop's resting centre
        Point normal; // unit; +x for a straight downward line
        bool operator==(const SpinePoint&) const = default;
    };

    // A closed polygon down one side and back up the other, and the disc that
    // rounds off its top under the drop.
    struct Strip {
        std::vector<Point> polygon;
        std::optional<Rect> cap;
        bool operator==(const Strip&) const = default;
    };

    // The speck at (x, y) and its copies across the tile's edges that come
    // within `radius` of it: x offsets outermost.
    static std::vector<Point> tileCopies(double x, double y, double radius);
    // Tiles needed to cover `extent` points.
    static int tilesAcross(double extent);

    // Depths 0, 1.5, 3, … below `length`, then `length`.
    static std::vector<SpinePoint> spine(const RainOnGlass::Trail& trail, double length);
    static std::vector<Point> edge(const std::vector<SpinePoint>& spine, const std::vector<double>& offsets,
        const std::vector<double>& widths, double side);
    static Strip strip(
        const std::vector<SpinePoint>& spine, const std::vector<double>& widths, const std::vector<double>& offsets);

    // The drop's scale at depth y of its slide.
    static double sizeAt(const RainOnGlass::Trail& trail, double y);
    static std::vector<double> filmHalfWidths(
        const RainOnGlass::Trail& trail, const std::vector<SpinePoint>& spine, double dropWidth);
    static std::vector<double> cleanHalfWidths(
        const RainOnGlass::Trail& trail, const std::vector<SpinePoint>& spine, double dropWidth);
    // Relative to the drop's resting centre: the strip plus 2 points, and the
    // widest half-width plus 1.75 points.
    static Rect filmRect(const std::vector<SpinePoint>& spine, const std::vector<double>& halfWidths);
    static Rect cleanRect(const std::vector<SpinePoint>& spine, const std::vector<double>& halfWidths);
    // `rect` (relative to `anchor`) grown up and left to start on a whole
    // device pixel of the screen.
    static Rect pixelAligned(const Rect& rect, Point anchor, double scale);
    // How far below its resting centre a trail is drawn: its slide, but no
    // further than 5 points below the screen.
    static double trailLength(const RainOnGlass::Trail& trail, double anchorY, double screenHeight);
};

} // namespace quillet
