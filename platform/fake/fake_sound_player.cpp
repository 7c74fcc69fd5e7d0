/*
 * Makes sounds that only record what is asked of them. Loading notes each name and gives null for
 * a file that is absent or broken. A sound writes its plays and stops back into the player through
 * a reference, so the player must outlive the use of its sounds.
 */
#include "platform/fake/fake_sound_player.h"

namespace quillet {

FakeSound::FakeSound(FakeSoundPlayer& player, std::string fileName, double duration)
    : player_(player)
    , fileName_(std::move(fileName))
    , duration_(duration)
{
}

bool FakeSound::play()
{
    ++plays;
    // A refused start is counted in plays but leaves the playing state and position as they were.
    if (!player_.starts)
        return false;
    playing_ = true;
    at = 0;
    player_.played.push_back(fileName_);
    return true;
}

void FakeSound::stop()
{
    ++stops;
    ++player_.stops;
    playing_ = false;
}

void FakeSound::fadeTo(double volume, double seconds)
{
    volume_ = volume;
    fades.push_back({volume, seconds});
}

std::shared_ptr<Sound> FakeSoundPlayer::load(const std::string& fileName)
{
    loads.push_back(fileName);
    if (!files.contains(fileName) || broken.contains(fileName))
        return nullptr;
    const auto length = durations.find(fileName);
    auto sound = std::make_shared<FakeSound>(*this, fileName, length == durations.end() ? 1.0 : length->second);
    // Loading a name again replaces the entry here. The older sound lives on in made, but
    // playing() and playingCount() no longer see it.
    sounds[fileName] = sound;
    made.push_back(sound);
    return sound;
}

std::shared_ptr<FakeSound> FakeSoundPlayer::playing() const
{
    // The map is sorted by name, so with several sounds playing, the first name in that order
    // wins.
    for (const auto& [name, sound] : sounds)
        if (sound->isPlaying())
            return sound;
    return nullptr;
}

int FakeSoundPlayer::playingCount() const
{
    int count = 0;
    for (const auto& [name, sound] : sounds)
        count += sound->isPlaying() ? 1 : 0;
    return count;
}

} // namespace quillet
