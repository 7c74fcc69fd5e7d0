// The snow of the snowfall's small settings picture: three layers of flakes
// in rows that fall and drift, thickening from one flake in ten to 45 % over
// the first seconds, and the bank that grows along the bottom. Pure numbers
// from a seeded 64-bit LCG, so every run shows the same snow. Sizes in
// points, heights and drifts as shares of the picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quillet {

struct SnowfallPreviewField {
    SnowfallPreviewField() = delete;

    struct Layer {
        double power; // depth factor 12.8^power
        int perRow; // flakes per row
        double radius; // points
        double opacity;
    };
    static constexpr std::array<Layer, 3> layers {{
        {0, 4, 2.6, 0.5},
        {0.5, 7, 1.5, 0.8},
        {1, 11, 0.9, 0.7},
    }};
    static constexpr int bankPoints = 41;
    static constexpr double stillBank = 0.45;
    static constexpr double stillShare = 0.3;

    // The picture's LCG: state × 6364136223846793005 + 1442695040888963407.
    class Generator {
    public:
        explicit Generator(std::uint64_t key) : state_(key) {}
        // Steps, then (state >> 33) / 2^31, in [0, 1).
        double next();

    private:
        std::uint64_t state_;
    };

    static double depthFactor(const Layer& layer);
    // max(floor(perRow / aspect), 2); 2 for an aspect that is not a positive number.
    static int rows(const Layer& layer, double aspect);
    // Picture heights a second.
    static double fallSpeed(const Layer& layer, double aspect);
    // Picture widths the wind has carried the layer at t.
    static double drift(const Layer& layer, double t);
    // The share of flakes a lap shows: 0.1 rising to 0.45 over its first six seconds of laps.
    static double showShare(double lap, double baseHeight, double speed);
    // The bank's depth factor g: 0.45 when still, else 1 − e^−c (1 + c), c = max(t + 50, 0) / 75.
    static double bankDepth(bool still, double t);

    struct Flake {
        double x = 0; // points
        double y = 0; // points
        double radius = 0;
        double opacity = 0;
        int layer = 0;
        bool operator==(const Flake&) const = default;
    };
    // The flakes showing at t, layer by layer (drawing order). Nothing for a
    // size that is not positive and finite.
    static std::vector<Flake> flakes(double width, double height, double t, bool still);

    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };
    // The 41 points of the bank's top edge, deepest at both sides.
    static std::vector<Point> bank(double width, double height, double depth);
};

} // namespace quillet
