// Sounds from the program's Qt resources (":/sounds/"). Playing is not
// wired to the sound server yet: play() answers notAvailable.
#pragma once

#include "platform/sound_player.h"

namespace quillet {

class LinuxSoundPlayer final : public SoundPlayer {
public:
    bool hasSound(const std::string& fileName) const override;
    Expected<Done, SoundError> play(const std::string& fileName) override;
    void stop() override {}
};

} // namespace quillet
