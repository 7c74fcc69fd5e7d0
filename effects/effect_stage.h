// Where a screen effect shows: the running show, its Esc key and notice, and
// who owns the keyboard meanwhile. Drawing comes later; the stage keeps the
// show's state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/screen_effect.h"
#include "core/wall_date.h"
#include "effects/effect_clock.h"
#include "effects/effect_surface.h"
#include "effects/esc_notice.h"
#include "platform/hot_keys.h"
#include "signals/hot_key.h"

namespace quillet {

class EffectStage {
public:
    struct Show {
        ScreenEffect effect = ScreenEffect::drawnRipple;
        bool preview = false; // a try-it
        bool shortcut = false; // started by the play-effect shortcut
        bool simpler = false;
        std::optional<int> display; // none: every screen
        // Seconds into the show at which it began to leave; none while it plays.
        std::optional<double> leaving;
    };

    // A running show as the break cover takes it over: the stage has closed
    // its windows and let go of the show; the surfaces still draw and the
    // clock is neither finished nor leaving.
    struct HandedOver {
        std::string name;
        std::map<std::uint32_t, std::shared_ptr<EffectSurface>> surfaces;
        std::shared_ptr<EffectClock> clock;
        double exitDuration = 0; // seconds
    };

    explicit EffectStage(HotKeys& hotKeys) : escape_(hotKeys) {}

    const std::optional<Show>& show() const { return show_; }
    // A show exists and has not begun to leave.
    bool isPlaying() const { return show_ && !show_->leaving; }

    HotKey& escape() { return escape_; }
    EscNotice& notice() { return notice_; }

    // The program's own text field has the keyboard.
    bool ownsKeyboard = false;
    // Until when the keyboard belongs to the program's own text field.
    std::function<std::optional<WallDate>()> ownKeyboardUntil;
    // The effect had to play in a simpler variant.
    std::function<void()> onFellBack;

    // Puts the show up. Esc ends a real show unless our text field has the
    // keyboard; a preview leaves Esc alone.
    void play(Show show);
    void leave(double at);
    // Takes the show down, gives Esc back and hides the notice.
    void clear();

private:
    std::optional<Show> show_;
    HotKey escape_;
    EscNotice notice_;
};

} // namespace quillet
