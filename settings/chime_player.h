// A chime player row: the round button and the sound's live waveform, or,
// without a sound, the random play's flat track with its shuffle sign. The
// button stops the chime while this row's sound plays, else plays.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/chime_sound.h"
#include "core/focus_clock.h"

namespace quillet {

class Chime;
class ChimeRoundButton;
class LiveChimeTrack;

class ChimePlayer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTrackHeight = 56;

    // `play` starts the chime; `stop` stops the one that plays.
    ChimePlayer(Chime& chime, FocusClockPtr clock, std::optional<ChimeSound> sound, std::function<void()> play,
        std::function<void()> stop, QWidget* parent = nullptr);

    ChimeRoundButton& button() const { return *button_; }
    bool isPlaying() const;

private:
    void refresh();

    Chime& chime_;
    std::optional<ChimeSound> sound_;
    std::function<void()> play_;
    std::function<void()> stop_;
    ChimeRoundButton* button_ = nullptr;
};

} // namespace quillet
