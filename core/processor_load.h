// The processors' busy share over the last 8 to 10 s of tick readings, taken
// only when someone asks for the strain.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quillet {

struct ProcessorLoad {
    struct Ticks {
        // Accumulated over all processors; they wrap around at 2^32.
        std::uint32_t user = 0;
        std::uint32_t system = 0;
        std::uint32_t idle = 0;
        std::uint32_t nice = 0;
        bool operator==(const Ticks&) const = default;
    };

    static constexpr double sampleGap = 2; // least seconds between two readings
    static constexpr double window = 10; // how far back readings are held
    static constexpr double minimumSpan = 8; // least span before a share is given
    static constexpr double restartGap = 4; // a longer gap starts over

    // (uptime in seconds, ticks), oldest first.
    std::vector<std::pair<double, Ticks>> readings;

    bool isDue(double now) const;
    void record(const Ticks& ticks, double now);
    // Between 0 and 1; none until the readings span 8 s.
    std::optional<double> busyShare() const;
};

} // namespace quillet
