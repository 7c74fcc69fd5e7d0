// Fireflies' pure model: thirteen flies drawn from a seed, arriving from the
// left, bottom and right edges over the first minute and a quarter, and the
// glows they give at a moment, with the records the shader reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/look_rgb.h"

namespace quillet {

struct Fireflies {
    Fireflies() = delete;

    enum class Edge { left = 0, bottom = 1, right = 2 };
    enum class Depth { far = 0, middle = 1, near = 2 };

    struct Pair {
        double x = 0;
        double y = 0;
        bool operator==(const Pair&) const = default;
    };

    struct Fly {
        double arrival = 0; // seconds
        Edge edge = Edge::left;
        double along = 0; // where along its edge it comes in, 0.15 ... 0.85
        Depth depth = Depth::far;
        Pair sweep; // slow wander amplitudes, shares of the screen
        Pair rate; // radians a second
        Pair phase;
        Pair loop; // loop amplitudes, shares of the screen
        Pair loopRate;
        Pair loopPhase;
        double buzz = 0; // points
        double buzzRate = 0;
        double buzzPhase = 0;
        double pulsePeriod = 0; // seconds
        double pulsePhase = 0;
        bool operator==(const Fly&) const = default;
    };

    struct Glow {
        Pair position; // points, y down
        double radius = 0; // points
        double brightness = 0;
        double softness = 0;
        bool operator==(const Glow&) const = default;
    };

    static constexpr int flyCount = 13;
    static constexpr int stillCount = 8;
    static constexpr int maxGlows = 16;
    static constexpr double stillMoment = 50; // seconds
    static constexpr double dimmest = 0.002; // glows at or below it are dropped
    // sRGB: the warm core and the green halo round it.
    static constexpr LookRgb coreColour {1.0, 0.96, 0.55};
    static constexpr LookRgb glowColour {0.62, 0.95, 0.28};

    static double radius(Depth depth);
    static double softness(Depth depth);
    static double brightnessFactor(Depth depth);

    // In arrival order.
    static std::vector<Fly> flies(std::int64_t seed);
    // Where the fly wanders at time T, before any glide in from its edge.
    static Pair wander(const Fly& fly, double time, double width, double height);
    // `fade`: the exit's, 1 while not leaving.
    static std::vector<Glow> glows(std::span<const Fly> flies, bool still, double time, double width,
        double height, double fade);

    // 32 bytes: place (x, y, radius in pixels, brightness), shape (softness, 0, 0, 0).
    struct GlowGPU {
        std::array<float, 4> place {};
        std::array<float, 4> shape {};
    };
    // 64 bytes: (width, height, headroom, 0), (count, 0, 0, 0), warm, green.
    struct Uniforms {
        std::array<std::array<float, 4>, 4> rows {};
    };
    // At most 16 records; one all-zero record when there is no glow.
    static std::vector<GlowGPU> records(std::span<const Glow> glows, double pixelsPerPoint);
    static Uniforms uniforms(double width, double height, double headroom, int count);
};

static_assert(sizeof(Fireflies::GlowGPU) == 32);
static_assert(sizeof(Fireflies::Uniforms) == 64);

} // namespace quillet
