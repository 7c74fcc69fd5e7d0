// The program's own sounds (the chimes, the intro's snow): found among its files, loaded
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
    // Moves the volume (0..1) in a straight line to `volume` over `seconds`;
    // 0 s sets it at once. Holds across play() and stop().
    virtual void fadeTo(double volume, double seconds) = 0;
    // The volume heard now.
    virtual double volume() const = 0;
    // Seconds played since play(); 0 when stopped.
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;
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
