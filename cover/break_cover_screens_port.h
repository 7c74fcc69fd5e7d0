// What the break cover's controller asks of the screens it covers: build and
// take down one window per screen, move their layers, fade them out, carry
// the stage's effect over or start it afresh, and the windows' catching and
// keyboard. The program's is BreakCoverScreensAdapter over
// BreakCoverScreens; tests drive a fake. Windows are counted in the
// toolkit's screen order. Main thread only.
#pragma once

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/break_cover_timeline.h"
#include "core/expected.h"
#include "core/look_knob.h"
#include "core/look_rgb.h"
#include "core/screen_effect.h"
#include "effects/effect_stage.h"
#include "platform/cover_window_system.h"

namespace quillet {

class BreakCoverPreviewWords;
class BreakCoverWords;

class BreakCoverScreensPort {
public:
    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using WatchPtr = std::unique_ptr<Watch>;

    // What each window and its words tell the controller.
    struct Wiring {
        // The words every window shows; none: no words.
        BreakCoverWords* words = nullptr;
        // The try-out's words in their place.
        BreakCoverPreviewWords* previewWords = nullptr;
        // A window heard Esc itself.
        std::function<void()> onEscape;
        // A window heard any other key.
        std::function<void()> onKey;
        // A window got (true) or lost (false) the keyboard.
        std::function<void(bool)> onKeyboard;
        // A mouse button went down on a window.
        std::function<void()> onClick;
        // The drawn Esc key was clicked.
        std::function<void()> onEnd;
    };

    struct Build {
        // None: no effect layer.
        std::optional<ScreenEffect> effect;
        // Only this screen; none: every screen.
        std::optional<std::uint32_t> displayID;
        bool captureAllowed = true;
        double fadeIn = 0; // seconds
        // Up at full strength at once, without a fade-in.
        bool atOnce = true;
        CoverLevel level = CoverLevel::blur;
        LookRgb toneColour = LookRgb::bytes(11, 14, 20);
        double toneDarken = 0;
        // The effect's clock is dated back this far (a rebuild continues the timeline).
        double secondsSinceShown = 0;
        Wiring wiring;
    };

    virtual ~BreakCoverScreensPort() = default;

    virtual void putUp(const Build& build) = 0;
    // Whether the stage's surfaces now draw on the cover.
    virtual bool carryOver(EffectStage::HandedOver handed) = 0;
    virtual void restartEffect(std::optional<ScreenEffect> effect, bool captureAllowed) = 0;
    // Every tick: the timeline's levels and the tone's opacity now.
    virtual void applyLevels(const BreakCoverTimeline::Levels& levels, double tone) = 0;
    // `completion` runs once when the fade is over, never after removeAll.
    virtual void fadeOut(double seconds, std::function<void()> completion) = 0;
    virtual void removeAll() = 0;
    // The stills kept for rebuilds; dropped at the end of a showing.
    virtual void dropStills() = 0;

    virtual std::size_t windowCount() const = 0;
    // The window stands on the main screen (the first window when no
    // window's screen is the main one).
    virtual bool isOnMainScreen(std::size_t window) const = 0;
    // Clicks land on the window and it may take the keyboard; or it lets
    // everything through again.
    virtual void setCatching(std::size_t window, bool catching) = 0;
    // Takes the keyboard for the window and brings it to the front.
    virtual Expected<Done, KeyboardGrabError> makeKey(std::size_t window) = 0;
    // The window holds the keyboard.
    virtual bool isKey(std::size_t window) const = 0;

    // The screen frames the windows were built over, in order.
    virtual std::vector<QRect> builtFrames() const = 0;
    // The frames of the screens attached now.
    virtual std::vector<QRect> currentFrames() const = 0;
    // Calls `onChange` when screens come, go or change, until the watch ends.
    virtual WatchPtr watchScreens(std::function<void()> onChange) = 0;
};

} // namespace quillet
