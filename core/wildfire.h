// The wildfire's shared rules: where the fire catches, the simulation box and
// its camera, the quality presets, the time envelope of a show and the
// blackbody colour ramp. Pure and deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillet {

struct Wildfire {
    struct Spot {
        double x = 0; // 0 = left edge, 1 = right edge
        double z = 0; // depth into the strip of ground, 0 = front
        double catches = 0; // seconds into the show
        bool operator==(const Spot&) const = default;
    };

    // In grid cells.
    struct Camera {
        double tanX = 0;
        double tanBottom = 0; // negative
        double tanTop = 0;
        double distance = 0; // eye to the box's front face
        double eye = 0; // above the ground
        bool operator==(const Camera&) const = default;
    };

    struct Box {
        int width = 0;
        int height = 0;
        int depth = 0;
        Camera camera;
        bool operator==(const Box&) const = default;
        std::int64_t cells() const { return std::int64_t(width) * height * depth; }
    };

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    struct Grid {
        int width = 0;
        int height = 0;
        int depth = 0;
        bool operator==(const Grid&) const = default;
    };

    struct Quality {
        int columns = 0;
        int iterations = 0; // pressure iterations per step
        double marchScale = 0;
        float fps = 0;
        double gatherScale = 1; // of the drawable, for the painted flames as seen
        bool operator==(const Quality&) const = default;
    };

    enum class Preset { apple10, apple9, anyOther, software };
    static Quality quality(Preset preset);

    // With the ready-made flames the simulation under them is coarser; never
    // finer than the preset itself.
    static int columns(const Quality& quality, bool readyMadeFlames);

    static Box box(int columns, Size pixels);
    static Grid lightGrid(const Box& box);
    static Size marchSize(Size pixels, double marchScale);
    // Threads across of one red-black half-pass.
    static int redBlackThreads(int width) { return (width + 1) / 2; }

    static constexpr int spotCount = 10;
    static std::array<Spot, spotCount> spots(std::int64_t seed);
    // The renderer's `fireLine`: three header rows, then one row per spot.
    static std::vector<std::array<float, 4>> spotTable(const std::array<Spot, spotCount>& spots);

    struct Envelope {
        double fade = 0;
        double burn = 0;
        double live = 0;
        bool operator==(const Envelope&) const = default;
    };
    static constexpr double exitSeconds = 3.5;
    // `t`: seconds since the start (live) or since the still picture became
    // ready, −1 while it is not; `leaving`: seconds since leaving began.
    static Envelope envelope(double t, bool still, std::optional<double> leaving);

    // What one frame runs: simulation steps of 1/60 s (at most 3 live, 10
    // while the still picture runs ahead to 1,080) and whether it lights.
    static constexpr double stepSeconds = 1.0 / 60;
    static constexpr std::uint64_t stillSteps = 1080;
    static constexpr int stillLightingFrames = 16;
    struct StepPlan {
        int steps = 0;
        bool light = false;
        double simTime = 0; // before the steps: the backlog beyond them dropped
        bool operator==(const StepPlan&) const = default;
    };
    static StepPlan plan(bool still, std::uint64_t steps, int stillFrames, int drawn, double simTime, double t);
    static double historyWeight(bool still, int stillFrames, int drawn)
    {
        return still ? 1.0 / (stillFrames + 1) : drawn == 0 ? 1.0 : 0.4;
    }

    // Linear sRGB from 1000 K to 1800 K; the last entry's largest component is 1.
    static std::vector<std::array<double, 3>> blackbody(int count);

    static double smoothstep(double x);
    static double roundHalfAway(double x);
};

} // namespace quillet
