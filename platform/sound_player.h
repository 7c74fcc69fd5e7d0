// The program's own short sounds (the chimes): found among its files, loaded
// once, and played by reference from the file.
#pragma once

#include <memory>
#include <string>

namespace quillet {

// One loaded sound file. Main thread only.
class Sound {
public:
    virtual ~Sound() = default;
    // Seconds, as the file tells; 0 when it does not.
    virtual double duration() const = 0;
    // Starts from the beginning. False when it did not start (no sound
    // server, no output device); nothing plays then.
    virtual bool play() = 0;
    // Harmless when it is not playing.
    virtual void stop() = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The program's sound file of that name ("QuilletChime-quillet.wav"). None
    // when the program does not carry it or it cannot be opened; a later call
    // looks again.
    virtual std::shared_ptr<Sound> load(const std::string& fileName) = 0;
};

} // namespace quillet
