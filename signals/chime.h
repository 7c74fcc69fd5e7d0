// Plays one chime of the catalogue at a time and publishes what plays, so the
// chime pictures can run a play head over the sound's shape. Main thread only.
#pragma once

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/chime_sound.h"
#include "core/focus_clock.h"
#include "core/task.h"
#include "platform/sound_player.h"
#include "signals/chime_playing.h"

namespace quillet {

class Chime : public QObject {
    Q_OBJECT

public:
    // `clock` dates the starts; `schedule` runs the wait that clears `playing`
    // when a sound has ended.
    Chime(SoundPlayer& player, FocusClockPtr clock, Schedule schedule, QObject* parent = nullptr);

    // Plays that chime from its beginning, stopping whatever played; an unknown
    // identifier plays the default chime.
    void play(const std::string& id);
    void stop();

    // The sound's loaded file, cached for the life of the player; none when
    // the program does not carry it (then a later call looks again).
    std::shared_ptr<Sound> loadSound(const ChimeSound& sound);

    const std::optional<ChimePlaying>& playing() const { return playing_; }
    // Notifies only a change.
    void setPlaying(std::optional<ChimePlaying> value);

Q_SIGNALS:
    void playingChanged();

private:
    SoundPlayer& player_;
    FocusClockPtr clock_;
    Schedule schedule_;
    std::optional<ChimePlaying> playing_;
    std::map<std::string, std::shared_ptr<Sound>> sounds_;
    std::shared_ptr<Sound> current_;
    // Dropped with the player, so it never runs on a player that is gone.
    Task finishing_;
};

} // namespace quillet
