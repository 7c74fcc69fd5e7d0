// The intro's self-pressing key loops: a 6 s cycle read at an instant of the
// continuous clock.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/duration.h"

namespace quillet::IntroBeats {

inline constexpr double kLoopSeconds = 6.0;
// Where the Esc key goes down; the Esc page winds its loop down from here.
inline constexpr double kEscThreshold = 61.0;

struct Run {
    Duration start;
    std::optional<Duration> end;

    bool runningAt(Duration t) const { return !end || t < *end; }
    bool operator==(const Run&) const = default;
};

struct EscMoment {
    bool keyDown = false;
    double snowLevel = 1;
    double glowLevel = 1;
    bool operator==(const EscMoment&) const = default;
};

struct KeysMoment {
    int down = 0;
    double glow = 0;
    bool operator==(const KeysMoment&) const = default;
};

using Keyframes = std::vector<std::pair<double, double>>;

// Percent of the loop in [0, 100); a start in the future counts backwards.
double loopPosition(const Run& run, Duration t);
// Linear between neighbouring keyframes.
double lookup(const Keyframes& table, double p);

EscMoment escMoment(Duration t, const std::optional<Run>& run);
EscMoment escMomentAtPercent(double p);
// The loop re-timed so its key goes down at `now`, or as deep as it already is.
Run restartedEscRun(const Run& run, Duration now);

double keysGlow(double p);
KeysMoment keysMoment(Duration t, const std::optional<Run>& run, int count);
int keysDownAtPercent(double p, int count);
// Where the first of `count` caps goes down.
double keysThreshold(int count);
// The loop jumped to all caps down, keeping the glow it has.
Run restartedKeysRun(const Run& run, Duration now);

// The run as its page leaves: ended now before the press, else at cycle end.
Run woundDown(const Run& run, Duration now, double threshold);

} // namespace quillet::IntroBeats
