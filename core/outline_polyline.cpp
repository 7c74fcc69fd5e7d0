/*
 * Cuts a stretch out of a polyline by distance. The constructor stores a running distance per
 * point, so distances_ matches points_ index for index and never decreases. slice() clamps the
 * range, then at() finds and interpolates both ends by binary search.
 */
#include "core/outline_polyline.h"

#include <algorithm>
#include <cmath>

namespace quillet {

OutlinePolyline::OutlinePolyline(std::vector<OutlinePoint> points) : points_(std::move(points))
{
    distances_.reserve(points_.size());
    double sum = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i)
            sum += std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
        distances_.push_back(sum);
    }
}

OutlinePoint OutlinePolyline::at(double s, std::size_t& segment) const
{
    // The segment [segment, segment + 1] holds s.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), s);
    // Needs at least two points, or size() - 2 wraps; slice() checks that first. At the full
    // length the search runs past the end, so the index falls back to the last segment.
    segment = std::min(std::size_t(std::max<std::ptrdiff_t>(it - distances_.begin() - 1, 0)), points_.size() - 2);
    const double span = distances_[segment + 1] - distances_[segment];
    const double t = span > 0 ? std::clamp((s - distances_[segment]) / span, 0.0, 1.0) : 0.0;
    const OutlinePoint a = points_[segment];
    const OutlinePoint b = points_[segment + 1];
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

std::vector<OutlinePoint> OutlinePolyline::slice(double from, double to) const
{
    if (points_.size() < 2 || !std::isfinite(from) || !std::isfinite(to))
        return {};
    from = std::max(from, 0.0);
    to = std::min(to, length());
    if (!(from < to))
        return {};
    std::size_t first = 0;
    std::size_t last = 0;
    std::vector<OutlinePoint> out {at(from, first)};
    const OutlinePoint end = at(to, last);
    for (std::size_t i = first + 1; i <= last; ++i)
        if (distances_[i] > from && distances_[i] < to)
            out.push_back(points_[i]);
    out.push_back(end);
    return out;
}

} // namespace quillet
