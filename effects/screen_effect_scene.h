// One recipe of a show: what to prepare before any window opens, how to make
// each screen's drawing, and how the show ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/effect_clock.h"
#include "effects/effect_screen.h"
#include "effects/effect_surface.h"

namespace quillet {

struct ScreenEffectScene {
    // Calls `done` once on the main thread: none when ready, else the
    // failure's description, and then the show does not start.
    using Done = std::function<void(std::optional<std::string> failure)>;
    using Prepare = std::function<void(const std::vector<EffectScreen>& screens, Done done)>;
    // No surface: that screen gets no window.
    using MakeSurface = std::function<std::shared_ptr<EffectSurface>(const EffectScreen& screen, EffectClock& clock)>;

    // Names the show in every log line and signpost.
    std::string name;
    // Empty when there is nothing to prepare.
    Prepare prepare;
    MakeSurface makeSurface;
    // Drawn over a still of the screen taken before the show.
    bool freezesScreen = false;
    double exitDuration = 0; // seconds
    // The show stops by itself this long after it showed; none plays until stopped.
    std::optional<double> playsFor;
};

} // namespace quillet
