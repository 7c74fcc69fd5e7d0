// The fire colours of the wildfire's settings picture: the blackbody ramp
// sampled once (it costs milliseconds to make, and a picture asks for 135
// colours), read by heat, brightened and capped in linear light.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <vector>

#include "core/look_rgb.h"

namespace quillet {

class FireRamp {
public:
    using Samples = std::vector<std::array<double, 3>>;
    using Maker = std::function<Samples(int count)>;

    static constexpr int sampleCount = 256;
    static constexpr double gain = 2.8;

    // Asks `make` (the wildfire's blackbody by default) for the samples once.
    explicit FireRamp(const Maker& make = {});
    FireRamp(const FireRamp&) = delete;
    FireRamp& operator=(const FireRamp&) = delete;

    // The process's ramp, made on first use.
    static const FireRamp& shared();

    // Linear sRGB of heat `f` (0 coolest ... 1 hottest), each channel x 2.8
    // and capped at 1; black when the ramp is empty.
    LookRgb colour(double f) const;
    // How many colours were asked for, for tests and benches.
    int colourCalls() const { return calls_.load(std::memory_order_relaxed); }

    // Linear light to the sRGB curve, 0...1 in and out.
    static double encode(double linear);
    static LookRgb encode(const LookRgb& linear);

private:
    Samples samples_;
    mutable std::atomic<int> calls_ {0};
};

} // namespace quillet
