/*
 * Finds the point at a distance along a path. The constructor resamples the path at kSpacing,
 * which lets point() compute its index by division instead of searching. Distances outside the
 * path continue straight along the first or last segment.
 */
#include "core/outline_track.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Keeps along() from dividing by zero when two points coincide; the result is then the base point.
constexpr double kEpsilon = 2.22e-16;

OutlinePoint along(OutlinePoint from, OutlinePoint towards, OutlinePoint base, double by)
{
    const double dx = towards.x - from.x;
    const double dy = towards.y - from.y;
    const double length = std::max(std::hypot(dx, dy), kEpsilon);
    return {base.x + dx / length * by, base.y + dy / length * by};
}

} // namespace

OutlineTrack::OutlineTrack(const std::vector<OutlinePoint>& flattened)
    : points_(evenlySpaced(flattened, kSpacing))
{
    for (std::size_t i = 1; i < points_.size(); ++i)
        length_ += std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
}

OutlinePoint OutlineTrack::point(double s) const
{
    const std::size_t n = points_.size();
    if (n == 0)
        return {};
    if (n == 1)
        return points_[0];
    // A distance that is not finite would pass both end tests and reach the index.
    if (!std::isfinite(s))
        s = 0;
    if (s <= 0)
        return along(points_[1], points_[0], points_[0], -s);
    if (s >= length_)
        return along(points_[n - 2], points_[n - 1], points_[n - 1], s - length_);
    // For s = 0.6 the index is floor(2.4) = 2, and t = (0.6 - 0.5) / 0.25 = 0.4 on a full segment.
    // A shorter segment relies on the clamp.
    const std::size_t i = std::min(n - 2, static_cast<std::size_t>(std::floor(s / kSpacing)));
    const OutlinePoint a = points_[i];
    const OutlinePoint b = points_[i + 1];
    const double segment = std::hypot(b.x - a.x, b.y - a.y);
    const double t = segment > 0 ? std::clamp((s - kSpacing * static_cast<double>(i)) / segment, 0.0, 1.0) : 0.0;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace quillet
