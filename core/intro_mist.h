// What the intro's backdrop draws: two colour looks, the glows, the seeded
// flakes and their shapes, the grain, and the shared easing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/brand.h"

namespace quillet::IntroMist {

struct Paint {
    Brand::Swatch colour;
    double alpha = 1;
    bool operator==(const Paint&) const = default;
};

struct Look {
    Brand::Swatch ground;
    Paint haze;
    std::vector<Paint> glows;
    Brand::Swatch snow;
    double snowBoost = 0;
    Brand::Swatch headline;
    Brand::Swatch line;
    bool operator==(const Look&) const = default;
};

const Look& look(bool dark);

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Blob {
    double x, y, width, height;
    Point driftFrom, driftTo;
    double driftScale, driftLeg, rise, riseScaleY, opacityLow, riseLeg, driftPhase, risePhase;
    bool operator==(const Blob&) const = default;
};

const std::vector<Blob>& blobs();

struct Flake {
    double across = 0;
    double size = 0;
    double alpha = 0;
    double fallSeconds = 0;
    double fallPhase = 0;
    double swaySeconds = 0;
    double swayPhase = 0;
    int kind = 0;
    bool operator==(const Flake&) const = default;
};

inline constexpr int kFlakeCount = 94;
inline constexpr int kSteadyFlakes = 34;
// All 94, made once; the first 34 always fall, the rest join with the keys.
const std::vector<Flake>& flakes();

struct Segment {
    Point from, to;
    bool operator==(const Segment&) const = default;
};
// Three six-armed shapes in a 24 x 24 box.
const std::array<std::vector<Segment>, 3>& shapes();

inline constexpr int kGrainSide = 256;
// 256 x 256 grey bytes, row by row.
const std::vector<std::uint8_t>& grain();

double pingPong(double x);
// Cubic ease-in-out (0.42, 0), (0.58, 1) by 24 steps of bisection.
double ease(double x);

struct FlakePlace {
    double x = 0;
    double y = 0;
    double sway = 0; // 2s - 1, from -1 to 1
};
// Where a flake stands at `t` seconds in a w x h canvas; `moves` false
// keeps it at its phases.
FlakePlace flakePlace(const Flake& flake, double t, bool moves, double w, double h);
// Its strength: hidden over the middle, full at the rim; `dense` pushes it
// to the canvas edges.
double flakeLevel(double x, double y, double w, double h, double dense, double layer);

} // namespace quillet::IntroMist
