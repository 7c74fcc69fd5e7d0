// How far rain on real glass has come in or gone at one moment of its show:
// the fog and dim come in over 3 s, the picture fades in over a quarter
// second, and the exit takes the rain and fog away in 1.9 s before the
// picture fades out by 2.4 s.
#pragma once

#include <optional>

namespace quillet {

struct RainGlassStage {
    double appear = 0; // the fog and the dim
    double rain = 0; // the drops and trails
    double fade = 0; // the whole picture
    bool operator==(const RainGlassStage&) const = default;

    // `elapsed` seconds since the show's start, `leaving` since the exit
    // began (none while not leaving).
    static RainGlassStage at(double elapsed, std::optional<double> leaving, bool still);

    static constexpr double kRainGoes = 1.9; // s into the exit
    static constexpr double kExit = 2.4; // s
};

} // namespace quillet
