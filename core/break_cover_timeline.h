// How the break cover's layers come in: seconds on the cover's timeline turn
// into seven levels 0...1, each through a smoothstep over its own window.
// Stateless; every time comes from a look knob.
#pragma once

#include <array>

#include "core/look_table.h"

namespace quillet {

struct BreakCoverTimeline {
    BreakCoverTimeline() = delete;

    struct Levels {
        double effect = 0;
        double blur = 0;
        double tone = 0;
        double wallpaper = 0;
        double timer = 0;
        double quote = 0;
        double escape = 0;

        bool operator==(const Levels&) const = default;
    };

    // Seconds on the timeline; `end` is at least `start` + kShortestWindow.
    struct Window {
        double start = 0;
        double end = 0;

        bool operator==(const Window&) const = default;
    };

    // No window is shorter, so no level ever divides by zero.
    static constexpr double kShortestWindow = 0.05;

    // u * u * (3 - 2u), with u clamped to 0...1.
    static double smoothstep(double u);

    static Window window(LookKnob start, LookKnob end, const LookTable& look = LookTable::standard());
    // In the order of `Levels`.
    static std::array<Window, 7> windows(const LookTable& look = LookTable::standard());
    static Levels levels(double t, const LookTable& look = LookTable::standard());
    // The latest window end: from here on every level is 1.
    static double settledAt(const LookTable& look = LookTable::standard());
    // The try-out's quicker timeline over `previewSettled` seconds.
    static Levels previewLevels(double t, const LookTable& look = LookTable::standard());

    // How long the drawn Esc key stays after its window has ended.
    static double escapeStays(const LookTable& look = LookTable::standard());
    // How long the drawn Esc key takes to fade when it hides.
    static double escapeFade(const LookTable& look = LookTable::standard());
    // Where the timeline starts for an effect carried over from the stage.
    static double carriedStart(const LookTable& look = LookTable::standard());
    static double previewSettled(const LookTable& look = LookTable::standard());
    // The end of the escape window plus `escapeStays`: 21 s with the defaults.
    static double escapeHidesAt(const LookTable& look = LookTable::standard());
};

} // namespace quillet
