// What the effect director asks of the full-screen break cover.
#pragma once

#include <optional>

#include "core/focus_engine.h"
#include "core/focus_event.h"
#include "core/screen_effect.h"

namespace quillet {

class BreakCoverHost {
public:
    virtual ~BreakCoverHost() = default;

    virtual bool isShowing() const = 0;
    // Whether a try-it of the effect can play on the cover now.
    virtual bool canTakeTryIt(ScreenEffect effect) const = 0;
    // `display`: none for every screen.
    virtual void tryIt(ScreenEffect effect, std::optional<int> display, bool simpler) = 0;
    // `uncovered`: the coming break is shown without the cover.
    virtual void handleFocusEvents(const FocusEvents& events, const FocusEngine& engine, bool uncovered) = 0;
    virtual void callStarted() = 0;
};

} // namespace quillet
