// How far the snowfall's frost has grown in from the screen's edges: the
// radius of its clear centre and its opacity at a moment of the show, when
// a new look is worth painting, and when the look has stopped changing.
#pragma once

#include <optional>

namespace quillet {

struct SnowfallVeilLook {
    double spread = 0; // radius of the clear centre; 1 = half the canvas
    double opacity = 0; // 0...1, at and beyond the gradient's edge

    bool operator==(const SnowfallVeilLook&) const = default;

    // Where the gradient is still clear, and where it reaches `opacity`, as
    // shares of the spread radius.
    static constexpr double clearUntil = 0.62;
    static constexpr double fullAt = 1.0;
    static constexpr double animatedSeconds = 180;
    static constexpr double stillSeconds = 3;
    // Smaller moves are not painted.
    static constexpr double opacityStep = 0.004;
    static constexpr double spreadStep = 0.002;
    // At or under it the veil is hidden.
    static constexpr double hiddenOpacity = 0.004;

    // `seconds`: since the show's start; `leaving`: seconds since the exit
    // began and the exit's duration, none while not leaving.
    static SnowfallVeilLook at(double seconds, bool still, std::optional<double> leaving, double leavingDuration);
    static bool isSettled(double seconds, bool still, std::optional<double> leaving, double leavingDuration);

    // Whether a look moved far enough from the one shown to be painted; the
    // first look (none shown) always is.
    static bool worthApplying(const SnowfallVeilLook& look, const std::optional<SnowfallVeilLook>& shown);
    bool isHidden() const { return opacity <= hiddenOpacity; }
};

} // namespace quillet
