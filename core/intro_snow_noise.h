// The intro's snow sound, made by our own synthesis: soft pink noise, dulled
// above about 1 kHz, swelling twice over its 24 s. Mono samples in -1...1 at
// 44.1 kHz, the same every time (fixed seed).
#pragma once

#include <vector>

namespace quillet {

class IntroSnowNoise {
public:
    static constexpr int kRate = 44100;
    static constexpr double kSeconds = 24;
    // -12 dBFS.
    static constexpr double kPeak = 0.25118864315095796;
    static constexpr double kEdgeSeconds = 0.02;

    static std::vector<double> make();
};

} // namespace quillet
