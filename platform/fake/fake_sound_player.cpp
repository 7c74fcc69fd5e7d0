#include "platform/fake/fake_sound_player.h"

namespace quillet {

Expected<Done, SoundError> FakeSoundPlayer::play(const std::string& fileName)
{
    if (failing)
        return unexpected(*failing);
    played.push_back(fileName);
    return Done {};
}

} // namespace quillet
