#include "core/unit_bezier.h"

#include <cmath>

namespace quillet {

namespace {

// One coordinate of the curve at parameter t, with end points 0 and 1.
double along(double t, double p1, double p2)
{
    const double c = 3 * p1;
    const double b = 3 * (p2 - p1) - c;
    const double a = 1 - c - b;
    return ((a * t + b) * t + c) * t;
}

double slope(double t, double p1, double p2)
{
    const double c = 3 * p1;
    const double b = 3 * (p2 - p1) - c;
    const double a = 1 - c - b;
    return (3 * a * t + 2 * b) * t + c;
}

} // namespace

double UnitBezier::value(double x) const
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // Tight enough for the rain's keyframed motion, which reads many values a frame.
    constexpr double epsilon = 1e-13;
    // Newton's method first; it converges in a few steps on every sane curve.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = along(t, x1, x2) - x;
        if (std::fabs(error) < epsilon)
            return along(t, y1, y2);
        const double d = slope(t, x1, x2);
        if (std::fabs(d) < 1e-9)
            break;
        t -= error / d;
    }
    // Bisection where the slope vanishes: x(t) rises monotonically on 0...1.
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 64; ++i) {
        const double guess = along(t, x1, x2);
        if (std::fabs(guess - x) < epsilon / 10)
            break;
        if (guess < x)
            low = t;
        else
            high = t;
        t = (low + high) / 2;
    }
    return along(t, y1, y2);
}

} // namespace quillet
