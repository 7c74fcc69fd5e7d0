// A chime player row: the round button and the sound's live waveform, or,
// without a sound, the random play's flat track with its shuffle sign. The
// button stops the chime while this row's sound plays, else plays; the
// random play never shows Stop, even while the sound it started plays.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/app_command.h"
#include "core/chime_sound.h"
#include "core/focus_clock.h"

namespace quillet {

class Chime;
class ChimeRoundButton;

class ChimePlayer : public QWidget {
    Q_OBJECT

public:
    using Perform = std::function<void(const AppCommand&)>;
    static constexpr int kTrackHeight = 56;

    // `play` starts the chime; stopping goes through `perform`. Without a
    // chime or a clock the waveform stands still.
    ChimePlayer(Chime* chime, FocusClockPtr clock, std::optional<ChimeSound> sound, std::function<void()> play,
        Perform perform, QWidget* parent = nullptr);

    ChimeRoundButton* button() const { return button_; }
    QWidget* track() const { return track_; }
    // Whether the button now stands for stopping.
    bool showsStop() const;

private:
    void refresh();

    Chime* chime_;
    std::optional<ChimeSound> sound_;
    std::function<void()> play_;
    Perform perform_;
    ChimeRoundButton* button_ = nullptr;
    QWidget* track_ = nullptr;
};

} // namespace quillet
