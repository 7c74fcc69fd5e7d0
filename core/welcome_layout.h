// The welcome window's choices that depend on nothing but their inputs: the
// tips' layout by width, the main button by the timer's phase and the round
// line's minutes by plan.
#pragma once

#include <string_view>

#include "core/focus_phase.h"
#include "core/focus_plan.h"

namespace quillet {

struct WelcomeLayout {
    // Widths from here on (logical pixels) put the tips in a grid.
    static constexpr double kGridWidth = 820;
    static bool usesGrid(double width) { return width >= kGridWidth; }

    enum class MainButton { startFocusing, close };
    // Idle offers a start; a focus or a break, running or paused, only a close.
    static MainButton mainButton(FocusPhase phase)
    {
        return phase == FocusPhase::idle ? MainButton::startFocusing : MainButton::close;
    }
    static std::string_view label(MainButton button)
    {
        return button == MainButton::startFocusing ? "Start Focusing" : "Close";
    }

    struct Round {
        int focus = 0;
        int rest = 0;
        bool operator==(const Round&) const = default;
    };
    // The minutes of "Each round: %lld min of focus, then a %lld min break."
    static Round round(const FocusPlan& plan) { return {plan.focusMinutes, plan.shortBreakMinutes}; }
};

} // namespace quillet
