// The play control of a chime: a round button that stops the sound while it
// plays and otherwise runs `play`. Given no sound (the random choice) it
// never shows Stop, even while the sound it started plays. The waveform
// beside it joins later.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/app_command.h"
#include "core/chime_sound.h"
#include "settings/chime_round_button.h"

namespace quillet {

class Chime;

class ChimePlayer : public QWidget {
    Q_OBJECT

public:
    using Perform = std::function<void(const AppCommand&)>;

    ChimePlayer(Chime* chime, std::optional<ChimeSound> sound, std::function<void()> play, Perform perform,
        ChimeRoundButton::Size size, QWidget* parent = nullptr);

    ChimeRoundButton* button() const { return button_; }
    // Whether the button now stands for stopping.
    bool showsStop() const { return button_->isPlaying(); }

private:
    void follow();

    Chime* chime_;
    std::optional<ChimeSound> sound_;
    std::function<void()> play_;
    Perform perform_;
    ChimeRoundButton* button_ = nullptr;
};

} // namespace quillet
