/*
 * Maps focus progress to the drawn end of a path made of a tail, a body and another tail, and
 * turns the rest of a run into keyframes. strokeEnd is linear between bends at 0.01 and 0.99, so
 * keyframes needs inner stops only there for valueAt to follow the same curve.
 */
#include "core/line_glide.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillet {

LineGlide::Run LineGlide::Run::advanced(double elapsed) const
{
    if (!seconds || !(*seconds > 0) || !(progress < 1))
        return *this;
    const double e = std::min(std::max(elapsed, 0.0) / *seconds, 1.0);
    // From progress 0.4 with 10 s to go, 5 s elapsed give 0.7 with 5 s left.
    return {progress + (1 - progress) * e, std::max(*seconds - elapsed, 0.0)};
}

double LineGlide::Keyframes::valueAt(double t) const
{
    if (values.empty())
        return 0;
    // times must be as long as values and ascending, as keyframes builds it.
    if (!std::isfinite(t) || t <= times.front())
        return values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (t <= times[i]) {
            const double span = times[i] - times[i - 1];
            const double f = span > 0 ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values.back();
}

double LineGlide::strokeEnd(double p, double body, double tail)
{
    if (!std::isfinite(p) || !(p > 0))
        return 0;
    if (p >= 1)
        return 1;
    tail = std::max(tail, 0.0);
    const double d = body + 2 * tail;
    if (d <= 0)
        return p;
    // With body 100 and tail 50, a is 0.255 and b is 0.745, so the first 1 % of focus covers about
    // a quarter of the path.
    const double a = (0.01 * body + tail) / d;
    const double b = (0.99 * body + tail) / d;
    if (p < 0.01)
        return (p / 0.01) * a;
    if (p > 0.99)
        return b + ((p - 0.99) / 0.01) * (1 - b);
    return (p * body + tail) / d;
}

LineGlide::Keyframes LineGlide::keyframes(double from, double body, double tail)
{
    const double p0 = std::isfinite(from) ? std::clamp(from, 0.0, 1.0) : 0.0;
    Keyframes k;
    k.values.push_back(strokeEnd(p0, body, tail));
    k.times.push_back(0);
    if (p0 < 1) {
        for (const double knot : std::array {0.01, 0.99, 1.0}) {
            if (p0 < knot) {
                k.values.push_back(strokeEnd(knot, body, tail));
                // Times are shares of what remains: starting from 0.5, the knot 0.99 falls at
                // 0.98.
                k.times.push_back((knot - p0) / (1 - p0));
            }
        }
    }
    return k;
}

} // namespace quillet
