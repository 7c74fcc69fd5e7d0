// A flattened outline with the distance of each point from its start, for
// stroking only a stretch of it: the grown part of the line, or the part
// near the pulse's head.
#pragma once

#include <vector>

#include "core/outline_path.h"

namespace quillet {

class OutlinePolyline {
public:
    OutlinePolyline() = default;
    explicit OutlinePolyline(std::vector<OutlinePoint> points);

    const std::vector<OutlinePoint>& points() const { return points_; }
    double length() const { return distances_.empty() ? 0 : distances_.back(); }
    // The points between distances `from` and `to` along the line, cut
    // exactly at both ends; empty when the stretch is empty or not finite.
    std::vector<OutlinePoint> slice(double from, double to) const;

private:
    OutlinePoint at(double s, std::size_t& segment) const;

    std::vector<OutlinePoint> points_;
    std::vector<double> distances_;
};

} // namespace quillet
