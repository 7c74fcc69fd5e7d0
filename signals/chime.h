// Plays one chime of the catalog at a time from the program's own files.
#pragma once

#include <optional>
#include <string>

#include "platform/sound_player.h"

namespace quillet {

class Chime {
public:
    explicit Chime(SoundPlayer& player) : player_(player) {}

    // An unknown identifier plays the default chime.
    void play(const std::string& id);
    void stop();
    // The identifier of the chime started last and not stopped.
    const std::optional<std::string>& playing() const { return playing_; }

private:
    void halt();

    SoundPlayer& player_;
    std::optional<std::string> playing_;
};

} // namespace quillet
