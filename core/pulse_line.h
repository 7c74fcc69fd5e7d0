// The pulse's travel along the focus line: a spot 60 pt across moving at a
// steady 48 pt/s, its phase taken from the wall clock so every copy of the
// line shows it in the same place.
#pragma once

#include <array>
#include <optional>

namespace quillet {

struct PulseLine {
    enum class Direction { forward, backward };

    static constexpr double kSpeed = 48;        // points per second
    static constexpr double kLead = 30;         // the head starts this far before the path
    static constexpr double kMinCycle = 520;    // points
    static constexpr double kSpot = 60;         // diameter, points
    static constexpr double kStillHead = 120;   // where a pulse that does not move stands
    static constexpr int kFadeSamples = 33;

    // max(⌈L + 60⌉, 520) for a path of length L.
    static double cycle(double length);
    // Seconds per cycle.
    static double period(double length);
    // Distance of the spot's centre along the path at wall-clock `time`
    // (seconds since 2001-01-01). A time that is not finite counts as 0.
    static double head(double length, double time, Direction direction);

    // v_j = (1 + cos πt_j) / 2 at t_j = j / 32: 1 at the centre, 0 at the rim.
    static const std::array<double, kFadeSamples>& fadeTable();

    // The first time at or after `now` when the head lies within [from, to];
    // `now` itself while it does; none when it never can.
    static std::optional<double> nextTimeWithin(
        double length, double now, Direction direction, double from, double to);
};

} // namespace quillet
