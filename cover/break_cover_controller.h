// The full-screen cover over a break. Shows nothing yet: it keeps what the
// director last asked it to show, and calls back into the program for its Esc
// key and before it puts the cover up.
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

    void show(const EffectDue& due) override;
    void end(bool atOnce) override;
    bool tryOut(ScreenEffect effect, std::optional<std::uint32_t> displayID, bool simpler) override;
    void endPreview() override {}

    bool isShowing() const override { return false; }
    bool isLeaving() const override { return false; }
    bool previewShowing() const override { return false; }

    // The Esc key of the cover.
    void escapePressed();
    // What the cover would show now: the last due asked for, until it ends.
    const std::optional<EffectDue>& due() const { return due_; }

private:
    std::function<void()> endBreak_;
    std::function<void()> yieldToBreakCover_;
    std::optional<EffectDue> due_;
};

} // namespace quillet
