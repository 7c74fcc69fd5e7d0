// The record the real ripple's fragment function reads every frame: where
// the waves start, how far they reach and how strongly they bend the photo,
// and how the blurred copy for the cover tints it.
#pragma once

#include <array>
#include <optional>

namespace quillet {

struct RealRippleTuning {
    double strength = 12; // of the bend
    double waveSize = 280; // points
    double buildUp = 4; // seconds over which the waves grow in
    bool operator==(const RealRippleTuning&) const = default;
};

// The cover's look over the blurred copy, while such a copy exists.
struct RealRippleMelt {
    float blur = 0;
    float tint = 0;
    std::array<float, 3> colour {0, 0, 0};
};

struct RealRippleUniforms {
    std::array<float, 2> size {0, 0}; // points
    std::array<float, 2> origin {0, 0}; // points
    float time = 0;
    float amplitude = 0;
    float strength = 0;
    float waveSize = 0;
    float reach = 0;
    float fade = 0;
    float melt = 0;
    float tint = 0;
    std::array<float, 4> meltColour {0, 0, 0, 0};

    // `time`: seconds since the clock's start; `leaving`: seconds since the
    // exit began, none before it.
    static RealRippleUniforms make(double width, double height, double originX, double originY, double time,
        std::optional<double> leaving, const RealRippleTuning& tuning, const std::optional<RealRippleMelt>& melt);

    // From the origin to the overlay's farthest corner.
    static double cornerDistance(double width, double height, double originX, double originY);
    // The waves calm over 2 s of the exit, then the picture fades by 2.5 s.
    static double waveFactor(std::optional<double> leaving);
    static double pictureFactor(std::optional<double> leaving);
    static constexpr double kGoneAfter = 2.5; // seconds into the exit
};

static_assert(sizeof(RealRippleUniforms) == 64, "the shader's block is 64 bytes");

} // namespace quillet
