// The intro's pages, the order they come in, and what the view tells the
// controller.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/screen_effect.h"

namespace quillet {

enum class IntroStep {
    welcome = 0,
    breakTimer = 1,
    carryOn = 2,
    playKeys = 3,
    effects = 4,
};

// 0 to 4; anything else is no step.
std::optional<IntroStep> introStepFromRaw(int raw);
// The page after `step`; the keys page is skipped without a usable shortcut.
std::optional<IntroStep> nextIntroStep(IntroStep step, bool hasShortcut);
// The case name, as log lines print it.
std::string_view introStepName(IntroStep step);

// The two parts of the break page's line, in points.
struct IntroTimeline {
    double focus = 0;
    double rest = 0;
    bool operator==(const IntroTimeline&) const = default;
};

// Each callback holds its controller weakly, so a late call does nothing.
struct IntroActions {
    std::function<void()> next;
    std::function<void(ScreenEffect)> pick;
    std::function<void(ScreenEffect)> tryIt;
    std::function<void()> done;
    std::function<void()> leave;
};

} // namespace quillet
