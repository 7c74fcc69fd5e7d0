// The per-frame record of the snowfall's shaders: 12 rows of four floats
// (std140 vec4[12], 192 bytes), worked out from the frame's time and size,
// the show's numbers and the look knobs. Also the wind that pushes the
// flakes and the time the slowest flake takes to cross the screen.
#pragma once

#include <array>
#include <optional>

#include "core/look_table.h"

namespace quillet {

struct SnowfallUniforms {
    using Row = std::array<float, 4>;

    // What one frame and the show give.
    struct Inputs {
        double width = 1; // drawable pixels
        double height = 1;
        double headroom = 1;
        double pixelsPerPoint = 1;
        double time = 0; // seconds since the show's start
        std::optional<double> leaving; // seconds since the exit began
        double leavingDuration = 0;
        bool still = false;
        double strength = 1;
        double pace = 1;
        double headStart = 0; // seconds added to the flakes' clock
    };

    static constexpr int layerCount = 10;
    static constexpr double nearest = 2.5;
    static constexpr double farthest = 32;
    static constexpr double cellSize = 0.35;
    static constexpr double flakeMargin = 0.12;
    static constexpr double growsFrom = 16; // depth at which cells start to grow
    static constexpr double fallSpeed = 0.72;
    static constexpr double slowest = 0.65; // speed factor of the slowest column
    static constexpr double stillTime = 40;
    // 0.5 / tan 30°: the focal length per drawable width.
    static constexpr double focalPerWidth = 0.5 / 0.5773502691896256;

    std::array<Row, 12> rows {};

    static SnowfallUniforms make(const Inputs& inputs, const LookTable& look = LookTable::standard());

    // The flakes' clock: t + head start, or the fixed moment of the still variant.
    static double flakeTime(const Inputs& inputs);
    static double wind(double T);
    // The wind's integral from 0.
    static double drift(double h);
    static double smoothstep(double u);
    static double exitFade(const Inputs& inputs);

    double width() const { return rows[0][0]; }
    double height() const { return rows[0][1]; }
    double focal() const { return rows[2][0]; }
    double intensity() const { return rows[6][1]; }
    // Seconds the slowest flake of the farthest layer needs to cross the
    // screen; the fall speed is held above 0.01 so no pace stops it.
    double crossingTime() const;
};

} // namespace quillet
