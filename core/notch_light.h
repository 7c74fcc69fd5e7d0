// The focus line to draw right now, and the whole percent its steps use.
#pragma once

#include <optional>

#include "core/outline_look.h"

namespace quillet {

// 0 for a value that is not finite or not above 0, else floor(min(x, 1) × 100).
int wholePercent(double x);

struct NotchLight {
    // The timer's colour family, in the timer display's order.
    enum class Tone { focus, rest, done, ready };

    // What the light reads of the timer's display.
    struct Display {
        double progress = 0;
        Tone tone = Tone::ready;
        bool isPaused = false;
    };

    OutlineLook look = OutlineLook::sapphire; // a focus line in this look
    int step = 0;                             // whole percent done, 0...100
    double progress = 0;                      // exact while gliding, step ÷ 100 otherwise
    std::optional<double> glide;              // real seconds until full, when the line glides on
    Tone tone = Tone::ready;
    bool still = false; // Reduce Motion: no glide, no pulse, snapped progress
    bool flows = false; // not paused: the pulse may run

    // None without a look.
    static std::optional<NotchLight> make(
        std::optional<OutlineLook> look, bool still, const Display& display, std::optional<double> glide);

    bool operator==(const NotchLight&) const = default;
};

} // namespace quillet
