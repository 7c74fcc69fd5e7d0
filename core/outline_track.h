// A path resampled every 0.25 pt, for placing the pulse's spot and the
// flame at a distance along it.
#pragma once

#include <vector>

#include "core/outline_path.h"

namespace quillet {

class OutlineTrack {
public:
    static constexpr double kSpacing = 0.25;

    OutlineTrack() = default;
    explicit OutlineTrack(const std::vector<OutlinePoint>& flattened);

    const std::vector<OutlinePoint>& points() const { return points_; }
    double length() const { return length_; }
    // The point at distance `s`, extended straight beyond both ends. A
    // distance that is not finite counts as 0.
    OutlinePoint point(double s) const;

private:
    std::vector<OutlinePoint> points_;
    double length_ = 0;
};

} // namespace quillet
