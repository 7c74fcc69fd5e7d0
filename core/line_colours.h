// A focus-line look's gradient colours and the stops laid along the line,
// with soft fades into the tails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillet {

struct LineColours {
    // sRGB, each 0...1.
    struct RGB {
        double red = 0;
        double green = 0;
        double blue = 0;
        bool operator==(const RGB&) const = default;
    };
    struct Stop {
        RGB colour;
        double place = 0; // 0...1 along the gradient
        bool operator==(const Stop&) const = default;
    };
    // A colour with its opacity at a location of a gradient.
    struct GradientStop {
        RGB colour;
        double alpha = 1;
        double location = 0;
        bool operator==(const GradientStop&) const = default;
    };

    // The look's colours at full strength, in order.
    std::vector<Stop> rich;

    // 0xRRGGBB colours placed evenly from 0 to 1; a single one at 0.
    static LineColours fromHexes(std::span<const std::uint32_t> hexes);

    // Each channel 40 % of the way to white.
    std::vector<Stop> soft() const;
    // The faint line: soft colours at opacity 0.4.
    std::vector<GradientStop> softStops() const;
    // The pulse: rich colours at full opacity.
    std::vector<GradientStop> richStops() const;

    // Stops for a gradient across the whole width with the given stops laid
    // between start and end, fading in from `fadeStart` and out towards
    // `fadeEnd` along raised-cosine ramps. A faded stop keeps its colour,
    // its opacity is its own alpha times the ramp.
    static std::vector<GradientStop> spanStops(const std::vector<GradientStop>& stops, double start, double end,
        std::optional<double> fadeStart, std::optional<double> fadeEnd);

    bool operator==(const LineColours&) const = default;
};

} // namespace quillet
