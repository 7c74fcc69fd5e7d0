// How the focus line moves on by itself: a focus fraction mapped to the
// stroke end of a path with tails, the keyframes that carry it to full over
// the real time left, and a run advanced by elapsed time.
#pragma once

#include <optional>
#include <vector>

namespace quillet {

struct LineGlide {
    struct Run {
        double progress = 0;            // focus fraction when the run was made
        std::optional<double> seconds;  // real seconds until full; none = no glide
        Run advanced(double elapsed) const;
        bool operator==(const Run&) const = default;
    };

    struct Keyframes {
        std::vector<double> values;
        std::vector<double> times; // 0...1 of the glide's length
        // The linear value at time fraction t.
        double valueAt(double t) const;
    };

    static constexpr double kStepSeconds = 0.6;
    // Shorter glides are stepped instead.
    static constexpr double kMinGlideSeconds = 0.05;
    // Moves this small or smaller are set without animation.
    static constexpr double kStillMove = 0.0005;
    static constexpr double kGlideFpsMin = 10;
    static constexpr double kGlideFpsMax = 30;
    static constexpr double kGlideFpsPreferred = 20;

    // The first 1 % of the focus draws the left tail, the last 1 % the right.
    static double strokeEnd(double progress, double body, double tail);
    static Keyframes keyframes(double from, double body, double tail);
};

} // namespace quillet
