/*
 * Holds the small numeric helpers and path builders the drawings are assembled from; each is a
 * pure function, and the path builders return a new path by value.
 */
#include "core/companion_geometry.h"

#include <algorithm>
#include <cmath>

namespace quillet {

// The comparison is false for NaN, which therefore takes the 0 branch.
double CompanionGeometry::clamp01(double x) { return x > 0 ? std::min(x, 1.0) : 0.0; }

double CompanionGeometry::smooth(double x)
{
    // Clamping first keeps the curve flat outside 0…1; 0.25 gives 0.0625 · 2.5 = 0.15625.
    const double c = clamp01(x);
    return c * c * (3 - 2 * c);
}

double CompanionGeometry::wrap(double t, double p)
{
    // fmod keeps the sign of t, so negative times need p added: t = -0.5 with p = 2 gives 1.5.
    double r = std::fmod(t, p);
    if (r < 0)
        r += p;
    // A tiny negative remainder plus p rounds to p itself.
    return r >= p ? 0.0 : r;
}

VectorPath CompanionGeometry::vessel(double x0, double y0, double yb, double x1)
{
    VectorPath path;
    path.moveTo(x0, y0);
    path.tangentArcTo(x0, yb, x1, yb, 2);
    path.tangentArcTo(x1, yb, x1, y0, 2);
    path.lineTo(x1, y0);
    return path;
}

VectorPath CompanionGeometry::segment(double x0, double y0, double x1, double y1)
{
    VectorPath path;
    path.moveTo(x0, y0);
    path.lineTo(x1, y1);
    return path;
}

VectorPath CompanionGeometry::arcPolyline(int n, double a0, double a1, double cx, double cy, double r)
{
    VectorPath path;
    path.addArcPolyline(n, a0, a1, cx, cy, r);
    return path;
}

VectorPath CompanionGeometry::circle(double x, double y, double d)
{
    VectorPath path;
    // The ellipse is given by its box, so the centre moves back by half the diameter.
    path.addEllipse(x - d / 2, y - d / 2, d, d);
    return path;
}

VectorPath CompanionGeometry::polyline(std::initializer_list<VectorPoint> points, bool closed)
{
    VectorPath path;
    bool first = true;
    for (const VectorPoint& p : points) {
        if (first)
            path.moveTo(p.x, p.y);
        else
            path.lineTo(p.x, p.y);
        first = false;
    }
    if (closed)
        path.close();
    return path;
}

} // namespace quillet
