// A timing curve from (0, 0) to (1, 1) with two control points, as animation
// frameworks define their cubic Bézier unit curves: value(x) is the curve's y
// where its x is `x`.
#pragma once

namespace quillet {

struct UnitBezier {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // The standard ease, ease-out and ease-in-ease-out curves; the line's
    // steps ease with the first.
    static constexpr UnitBezier ease() { return {0.25, 0.1, 0.25, 1}; }
    static constexpr UnitBezier easeOut() { return {0, 0, 0.58, 1}; }
    static constexpr UnitBezier easeInEaseOut() { return {0.42, 0, 0.58, 1}; }

    // `x` is clamped to 0...1 (NaN counts as 0); the ends are exact.
    double value(double x) const;

    bool operator==(const UnitBezier&) const = default;
};

} // namespace quillet
