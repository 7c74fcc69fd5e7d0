// Plays the program's own short sounds (the chimes), one at a time.
#pragma once

#include <string>
#include <string_view>

#include "core/expected.h"

namespace quillet {

enum class SoundError { notAvailable, cannotPlay };

inline std::string_view describe(SoundError error)
{
    switch (error) {
    case SoundError::notAvailable: return "sound playback is not available";
    case SoundError::cannotPlay: return "the sound could not be played";
    }
    return "unknown sound error";
}

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Whether the program carries the file ("QuilletChime-quillet.wav").
    virtual bool hasSound(const std::string& fileName) const = 0;
    // Starts the file's sound; a sound still playing stops first.
    virtual Expected<Done, SoundError> play(const std::string& fileName) = 0;
    virtual void stop() = 0;
};

} // namespace quillet
