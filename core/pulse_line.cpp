/*
 * Computes where the pulse is from the time alone, with no stored state. cycle() sets the travel
 * distance, phase() the seconds into it, and head() turns both into a position. nextTimeWithin()
 * inverts that mapping to tell when the head reaches a stretch.
 */
#include "core/pulse_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

double PulseLine::cycle(double length)
{
    if (!std::isfinite(length) || length < 0)
        length = 0;
    // A length of 500 gives 560; a length of 400 gives only 460 and is raised to 520.
    return std::max(std::ceil(length + 2 * kLead), kMinCycle);
}

double PulseLine::period(double length) { return cycle(length) / kSpeed; }

namespace {

// Seconds into the current cycle, 0...period.
double phase(double time, double period)
{
    if (!std::isfinite(time))
        time = 0;
    double f = std::fmod(time, period);
    // fmod keeps the sign of the time, so times before the reference date are shifted up by one
    // period.
    if (f < 0)
        f += period;
    return f;
}

} // namespace

double PulseLine::head(double length, double time, Direction direction)
{
    const double d = kSpeed * phase(time, period(length));
    return direction == Direction::forward ? d - kLead : cycle(length) - d - kLead;
}

const std::array<double, PulseLine::kFadeSamples>& PulseLine::fadeTable()
{
    static const std::array<double, kFadeSamples> table = [] {
        std::array<double, kFadeSamples> t {};
        for (int j = 0; j < kFadeSamples; ++j)
            t[std::size_t(j)] = (1 + std::cos(std::numbers::pi * j / (kFadeSamples - 1))) / 2;
        return t;
    }();
    return table;
}

std::optional<double> PulseLine::nextTimeWithin(
    double length, double now, Direction direction, double from, double to)
{
    if (!std::isfinite(now) || !(from <= to))
        return std::nullopt;
    const double c = cycle(length);
    // In travel distance d = 48 · phase, 0...c; the head maps d to [-30, c - 30].
    double lo;
    double hi;
    if (direction == Direction::forward) {
        lo = from + kLead;
        hi = to + kLead;
    } else {
        // Backward travel mirrors the range, so `to` sets the lower bound and `from` the upper.
        lo = c - kLead - to;
        hi = c - kLead - from;
    }
    lo = std::max(lo, 0.0);
    hi = std::min(hi, c);
    if (lo > hi)
        return std::nullopt;
    const double d = kSpeed * phase(now, c / kSpeed);
    if (d >= lo && d <= hi)
        return now;
    // Past the stretch, the wait runs through the cycle's end. With c = 520, lo = 130 and d = 200
    // it is 450 points, or 9.375 s.
    const double wait = d < lo ? lo - d : c - d + lo;
    return now + wait / kSpeed;
}

} // namespace quillet
