// The intro controller's decisions, kept apart from its windows and tasks so
// each can be checked on its own: the window's frame, Esc, trying an effect,
// the play-effect shortcut, the snow sound, replaying and the login item.
#pragma once

#include <optional>

#include "core/duration.h"
#include "core/intro_step.h"
#include "core/screen_effect.h"

namespace quillet {

class IntroRules {
public:
    static constexpr int kTitleBarHeight = 28;

    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };

    // The window's frame on a screen (y down). Both sides keep 20 px clear of
    // the visible frame's edges, so a small screen never loses the buttons,
    // and the window never shrinks below 200 x 200.
    static Rect windowFrame(IntroStep step, Rect screen, Rect visible);

    struct EscOutcome {
        bool retimesEscBeat = false;
        // The tried effect stops and nothing is chosen any more.
        bool stopsTried = false;
        bool operator==(const EscOutcome&) const = default;
    };
    static EscOutcome onEscape(IntroStep step, bool hasTried);

    enum class TryOutcome {
        // The effect is already on.
        nothing,
        // The show on stage leaves first; the new one plays once it is empty.
        leaveThenPlay,
        playNow,
    };
    static TryOutcome onTry(
        ScreenEffect effect, std::optional<ScreenEffect> chosen, bool stagePlaying, bool hadTried);

    // Only the keys page takes the play-effect shortcut for its lesson; on the
    // other pages it plays its effect as always.
    static bool shortcutTeachesKeys(IntroStep step) { return step == IntroStep::playKeys; }

    struct SnowInputs {
        std::optional<ScreenEffect> effectUp;
        bool stageHasShow = false;
        bool stageIsHeld = false;
        bool soundEnabled = false;
        bool camera = false;
        bool microphone = false;
    };
    static bool snowSoundOn(const SnowInputs& inputs);

    // An intro show that ended sooner than this could not play; replaying it
    // at once would only fail again, over and over.
    static constexpr Duration kShortestReplayedShow = Duration::seconds(2);
    static bool replaysAfter(Duration showLasted) { return showLasted >= kShortestReplayedShow; }

    // Whether ending the intro changes the login item. Leaving early applies
    // the choice only from the effects page, where the switch is.
    static bool changesLoginItem(bool openAtLogin, bool itemOn, bool leaving, IntroStep step);

    // Head start of the intro's own show of `effect`.
    static Duration headStart(ScreenEffect effect)
    {
        return effect == ScreenEffect::snowfall ? Duration::seconds(30) : Duration::zero();
    }
};

} // namespace quillet
