/*
 * Works out the outlines and boxes of a rain trail's pictures, and how mist specks repeat over a
 * tile, without drawing or keeping state. A trail starts as a length, which becomes a spine of
 * points with normals. The half-width functions give one width per spine point, so those lists
 * must stay in spine order. Spine and widths then yield the strip's polygon or the box that holds
 * it, which can be snapped to device pixels.
 */
#include "core/rain_picture_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

std::vector<RainPictureGeometry::Point> RainPictureGeometry::tileCopies(double x, double y, double radius)
{
    constexpr double tile = RainOnGlass::kMistTile;
    // Offset 0 comes first, so the speck itself is the first copy. With radius 5, x = 3 also gives
    // 256; a speck near a corner gets four copies.
    const auto offsets = [&](double v) {
        std::vector<double> out {0};
        if (v < radius)
            out.push_back(tile);
        if (v > tile - radius)
            out.push_back(-tile);
        return out;
    };
    std::vector<Point> copies;
    for (double dx : offsets(x))
        for (double dy : offsets(y))
            copies.push_back({x + dx, y + dy});
    return copies;
}

int RainPictureGeometry::tilesAcross(double extent)
{
    // Written as a negation so that NaN also gives 0 before the cast to int.
    if (!(extent > 0))
        return 0;
    return int(std::ceil(extent / RainOnGlass::kMistTile));
}

std::vector<RainPictureGeometry::SpinePoint> RainPictureGeometry::spine(
    const RainOnGlass::Trail& trail, double length)
{
    // trailLength goes negative for an anchor more than 5 points below the screen; the spine is
    // then the single depth 0.
    length = std::max(0.0, length);
    std::vector<double> depths;
    // The strict comparison keeps the end from appearing twice: length 3 gives 0, 1.5, 3 and
    // length 4 gives 0, 1.5, 3, 4.
    for (int k = 0; 1.5 * k < length; ++k)
        depths.push_back(1.5 * k);
    depths.push_back(length);

    std::vector<SpinePoint> out;
    out.reserve(depths.size());
    for (double y : depths)
        out.push_back({RainOnGlass::wanderOffset(trail, y), {0, 0}});
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = out[i == 0 ? 0 : i - 1].point;
        const Point b = out[std::min(i + 1, n - 1)].point;
        const double dx = b.x - a.x, dy = b.y - a.y;
        // The direction runs between both neighbours, or from the point itself at either end. The
        // floor avoids dividing by zero for a lone point, whose normal stays (0, 0).
        const double length = std::max(std::sqrt(dx * dx + dy * dy), 1e-9);
        out[i].normal = {dy / length, -dx / length};
    }
    return out;
}

std::vector<RainPictureGeometry::Point> RainPictureGeometry::edge(const std::vector<SpinePoint>& spine,
    const std::vector<double>& offsets, const std::vector<double>& widths, double side)
{
    std::vector<Point> out;
    const std::size_t n = std::min({spine.size(), offsets.size(), widths.size()});
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double along = offsets[i] + side * widths[i];
        out.push_back({spine[i].point.x + spine[i].normal.x * along, spine[i].point.y + spine[i].normal.y * along});
    }
    return out;
}

RainPictureGeometry::Strip RainPictureGeometry::strip(
    const std::vector<SpinePoint>& spine, const std::vector<double>& widths, const std::vector<double>& offsets)
{
    Strip strip;
    strip.polygon = edge(spine, offsets, widths, -1);
    const std::vector<Point> right = edge(spine, offsets, widths, +1);
    // Reversed so the outline returns upwards; in spine order the polygon would cross itself.
    strip.polygon.insert(strip.polygon.end(), right.rbegin(), right.rend());
    if (!spine.empty() && !widths.empty() && !offsets.empty()) {
        const double w = widths[0];
        strip.cap = Rect {spine[0].point.x + offsets[0] - w, spine[0].point.y - w, 2 * w, 2 * w};
    }
    return strip;
}

double RainPictureGeometry::sizeAt(const RainOnGlass::Trail& trail, double y)
{
    return RainOnGlass::interpolate(trail.slide.depths, trail.slide.sizes, y);
}

std::vector<double> RainPictureGeometry::filmHalfWidths(
    const RainOnGlass::Trail& trail, const std::vector<SpinePoint>& spine, double dropWidth)
{
    std::vector<double> out;
    out.reserve(spine.size());
    for (const SpinePoint& s : spine) {
        const double y = s.point.y;
        // Swells the width between 0.88 and 1.12 times along the depth. waveLength is a divisor
        // and must not be 0.
        const double ripple = 1 + 0.12 * std::sin(trail.wavePhase + 2 * std::numbers::pi * y / trail.waveLength);
        out.push_back(dropWidth * (trail.filmShare * 0.5) * sizeAt(trail, y) * ripple);
    }
    return out;
}

std::vector<double> RainPictureGeometry::cleanHalfWidths(
    const RainOnGlass::Trail& trail, const std::vector<SpinePoint>& spine, double dropWidth)
{
    std::vector<double> out;
    out.reserve(spine.size());
    for (const SpinePoint& s : spine)
        out.push_back(dropWidth * 0.45 * sizeAt(trail, s.point.y));
    return out;
}

Rect RainPictureGeometry::filmRect(const std::vector<SpinePoint>& spine, const std::vector<double>& halfWidths)
{
    const std::size_t n = std::min(spine.size(), halfWidths.size());
    const double length = spine.empty() ? 0 : spine.back().point.y;
    if (n == 0)
        return {-2, -2, 4, length + 4};
    double left = spine[0].point.x - halfWidths[0], right = spine[0].point.x + halfWidths[0], widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        left = std::min(left, spine[i].point.x - halfWidths[i]);
        right = std::max(right, spine[i].point.x + halfWidths[i]);
        widest = std::max(widest, halfWidths[i]);
    }
    // The top margin includes the widest half-width because the cap rises above depth 0. Widest 3
    // and length 20 give a box from -5 to 22.
    const double g = widest + 2;
    return {left - 2, -g, right - left + 4, length + g + 2};
}

Rect RainPictureGeometry::cleanRect(const std::vector<SpinePoint>& spine, const std::vector<double>& halfWidths)
{
    const std::size_t n = std::min(spine.size(), halfWidths.size());
    const double length = spine.empty() ? 0 : spine.back().point.y;
    double widest = 0;
    for (std::size_t i = 0; i < n; ++i)
        widest = std::max(widest, halfWidths[i]);
    // The same margin goes on all four sides, around the centre line's extremes rather than each
    // point's own width.
    const double m = widest + 0.75 + 1;
    if (spine.empty())
        return {-m, -m, 2 * m, length + 2 * m};
    double minX = spine[0].point.x, maxX = minX;
    for (const SpinePoint& s : spine) {
        minX = std::min(minX, s.point.x);
        maxX = std::max(maxX, s.point.x);
    }
    return {minX - m, -m, maxX - minX + 2 * m, length + 2 * m};
}

Rect RainPictureGeometry::pixelAligned(const Rect& rect, Point anchor, double scale)
{
    // Rounds the position on screen, not the relative one: anchor 10.3, minX -2 and scale 2 turn
    // 8.3 into 8, so x is -2.3. The right and bottom edges stay put.
    const double x = std::floor((anchor.x + rect.minX) * scale) / scale - anchor.x;
    const double y = std::floor((anchor.y + rect.minY) * scale) / scale - anchor.y;
    return {x, y, rect.maxX() - x, rect.maxY() - y};
}

double RainPictureGeometry::trailLength(const RainOnGlass::Trail& trail, double anchorY, double screenHeight)
{
    // An anchor at 700 on an 800-point screen caps a 300-point slide at 105.
    return std::min(screenHeight - anchorY + 5, trail.slide.lastDepth());
}

} // namespace quillet
