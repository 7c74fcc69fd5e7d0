// The first-run intro as the timer modes see it: made by the composition root,
// started once, shown again while it is under way. The intro window implements
// it; until then IntroStandIn takes its place, shows nothing and remembers what
// it was asked.
#pragma once

#include <functional>
#include <optional>

#include "core/duration.h"
#include "core/screen_effect.h"

namespace quillet {

// The effect the intro was trying when it had the program relaunched for the
// screen-recording permission; the intro resumes with it.
struct IntroReturn {
    std::optional<ScreenEffect> effect;
    bool operator==(const IntroReturn&) const = default;
};

class IntroController {
public:
    virtual ~IntroController() = default;
    // Logs "Intro shown at <step>", marks the welcome as seen and puts the window up.
    virtual void start() = 0;
    // Brings the window of an intro under way to the front again.
    virtual void show() = 0;
    // Whether the intro shows the step that teaches the play-effect keys.
    virtual bool isAtPlayKeys() const { return false; }
    // Starts a new run of the key-press beat at `at` (engine clock) unless one still runs.
    virtual void startKeysBeat(Duration at) { (void)at; }
};

class IntroStandIn final : public IntroController {
public:
    // `onClose` is what the intro calls when it ends and closes its window.
    IntroStandIn(bool opensOnEffects, std::optional<IntroReturn> returning, std::function<void()> onClose);

    void start() override;
    void show() override;
    // Ends the intro as its window would: runs the closing action once.
    void finish();

    int starts() const { return starts_; }
    int shows() const { return shows_; }
    const std::optional<IntroReturn>& returning() const { return returning_; }
    // "welcome", or "effects" for an intro that resumes on its effects page.
    const char* firstStep() const { return opensOnEffects_ ? "effects" : "welcome"; }

private:
    bool opensOnEffects_;
    std::optional<IntroReturn> returning_;
    std::function<void()> onClose_;
    int starts_ = 0;
    int shows_ = 0;
};

} // namespace quillet
