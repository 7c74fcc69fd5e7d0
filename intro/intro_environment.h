// What the intro's pages read from the program: the clock, the schedule, the
// look, the minutes and the play-effect shortcut.
#pragma once

#include <optional>
#include <string>

#include "core/display_options.h"
#include "core/effect_shortcut.h"
#include "core/focus_clock.h"
#include "core/intro_times.h"
#include "core/task.h"
#include "intro/intro_effects_page_sources.h"

namespace quillet {

class Announcer;

struct IntroEnvironment {
    FocusClockPtr clock;
    Schedule schedule;
    Announcer* announcer = nullptr;
    bool dark = false;
    DisplayOptions options;
    IntroTimes times {25, 5};
    std::optional<EffectShortcut> shortcut = EffectShortcut::defaultShortcut();
    bool shortcutRefused = false;
    // The shortcut key's name in the current layout.
    std::string keyName = "E";
    IntroEffectsPageSources effectsPage;

    // A refused shortcut counts as none.
    bool hasShortcut() const { return shortcut && !shortcutRefused; }
    Duration now() const { return clock ? clock->now() : Duration::zero(); }
};

} // namespace quillet
