// How a settings preview turns the time since it appeared into its own
// preview time. Elapsed time comes from the monotonic clock; a reading
// from before the start (a clock that went back) counts as zero.
#pragma once

#include <optional>

#include "core/duration.h"

namespace quillet {

struct PreviewTime {
    enum class Kind { ripple, rain, fog, fireflies, snowfall, codeRain, lighthouse, redAlert };

    // The moment a preview draws.
    struct Moment {
        // The preview's own time, seconds, never negative.
        double seconds = 0;
        // Draw the calm Reduce Motion form (still rings, beams, glows, flakes).
        bool stillForm = false;
        // Red alert only: the glow's brightness, 0.1...1.
        std::optional<double> brightness;

        bool operator==(const Moment&) const = default;
    };

    PreviewTime() = delete;

    // Seconds between two monotonic readings, zero when `now` is before `start`.
    static double elapsed(Duration start, Duration now);
    // `moves`: the preview animates; `still`: Reduce Motion is on (it wins
    // over `moves`); `frozenAt`: the ripple's fixed frame.
    static Moment of(Kind kind, bool moves, bool still, double elapsed, double frozenAt = 4);
    // The least time between two redraws, seconds: 1/30, or 1/15 for rain and fog.
    static double redrawInterval(Kind kind);
    // x − floor(x), so a negative x still gives 0...1.
    static double fraction(double x);
};

} // namespace quillet
