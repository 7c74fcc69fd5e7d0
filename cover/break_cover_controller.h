// The full-screen cover over a break. Shows nothing yet: it follows the
// breaks and keeps what it would show, and calls back into the program for
// its Esc key and before it puts the cover up.
#pragma once

#include <functional>
#include <optional>

#include "effects/break_cover_host.h"

namespace quillet {

class BreakCoverController final : public BreakCoverHost {
public:
    // `endBreak`: what the cover's Esc key does (the program ends the break).
    // `yieldToBreakCover`: the after-focus note gives way before the cover goes up.
    BreakCoverController(std::function<void()> endBreak, std::function<void()> yieldToBreakCover);

    bool isShowing() const override { return false; }
    bool canTakeTryIt(ScreenEffect) const override { return false; }
    void tryIt(ScreenEffect effect, std::optional<int> display, bool simpler) override;
    void handleFocusEvents(const FocusEvents& events, const FocusEngine& engine, bool uncovered) override;
    void callStarted() override;

    // The Esc key of the cover.
    void escapePressed();
    // A break the cover would show now.
    bool breakDue() const { return breakDue_; }

private:
    std::function<void()> endBreak_;
    std::function<void()> yieldToBreakCover_;
    bool breakDue_ = false;
};

} // namespace quillet
