// Geometry the companions' drawings share, in canvas units.
#pragma once

#include <initializer_list>

#include "core/vector_path.h"

namespace quillet {

struct CompanionGeometry {
    // x clamped to 0…1 (NaN counts as 0).
    static double clamp01(double x);
    // clamp01(x), then x·x·(3 − 2x).
    static double smooth(double x);
    // The remainder of t by p, in [0, p).
    static double wrap(double t, double p);
    // An open U from (x0, y0) down to yb and up to (x1, y0), corners of radius 2.
    static VectorPath vessel(double x0, double y0, double yb, double x1);
    static VectorPath segment(double x0, double y0, double x1, double y1);
    // The n + 1 points of a circle's arc from a0 to a1, joined by lines.
    static VectorPath arcPolyline(int n, double a0, double a1, double cx, double cy, double r);
    // A circle of diameter d centred on (x, y).
    static VectorPath circle(double x, double y, double d);
    // Points joined by lines, optionally closed.
    static VectorPath polyline(std::initializer_list<VectorPoint> points, bool closed);
};

} // namespace quillet
