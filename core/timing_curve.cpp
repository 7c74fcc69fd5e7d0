#include "core/timing_curve.h"

#include <cmath>

namespace quillet {

namespace {

// One coordinate of the curve at parameter s, its ends fixed at 0 and 1.
double bezier(double s, double p1, double p2)
{
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double slope(double s, double p1, double p2)
{
    const double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

double TimingCurve::value(double t) const
{
    if (!std::isfinite(t) || t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Newton's method finds the parameter whose x is t; bisection takes over
    // where the slope is too flat for it. x grows with s for control x in 0...1.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(s, x1_, x2_) - t;
        if (std::abs(error) < 1e-9)
            return bezier(s, y1_, y2_);
        const double d = slope(s, x1_, x2_);
        if (std::abs(d) < 1e-6)
            break;
        s -= error / d;
    }
    double low = 0;
    double high = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(s, x1_, x2_);
        if (std::abs(x - t) < 1e-9)
            break;
        if (x < t)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    return bezier(s, y1_, y2_);
}

} // namespace quillet
