// Sounds played by hand: which files exist, what was loaded, played and
// stopped, and sounds that report no length or refuse to start.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sound_player.h"

namespace quillet {

class FakeSoundPlayer;

class FakeSound final : public Sound {
public:
    FakeSound(FakeSoundPlayer& player, std::string fileName, double duration);

    double duration() const override { return duration_; }
    bool play() override;
    void stop() override;
    // Takes the target at once and writes the fade down.
    void fadeTo(double volume, double seconds) override;
    double volume() const override { return volume_; }
    double position() const override { return playing_ ? at : 0; }
    bool isPlaying() const override { return playing_; }

    const std::string& fileName() const { return fileName_; }
    int plays = 0;
    int stops = 0;
    // Seconds played, as the test has it; play() starts it at 0.
    double at = 0;
    struct Fade {
        double volume;
        double seconds;
        bool operator==(const Fade&) const = default;
    };
    std::vector<Fade> fades;

private:
    FakeSoundPlayer& player_;
    std::string fileName_;
    double duration_;
    bool playing_ = false;
    double volume_ = 1;
};

class FakeSoundPlayer final : public SoundPlayer {
public:
    std::shared_ptr<Sound> load(const std::string& fileName) override;

    // The files the program carries.
    std::set<std::string> files;
    // Carried, but they cannot be opened.
    std::set<std::string> broken;
    // The length a loaded file reports; 1 s unless set (0: it reports none).
    std::map<std::string, double> durations;
    // Whether play() starts a sound.
    bool starts = true;

    // Every load call, found or not, in order.
    std::vector<std::string> loads;
    // The sounds made, by file name (the latest one of each).
    std::map<std::string, std::shared_ptr<FakeSound>> sounds;
    // Every sound made, in order.
    std::vector<std::shared_ptr<FakeSound>> made;
    // Files whose sound started, in order.
    std::vector<std::string> played;
    // stop() calls over all sounds.
    int stops = 0;

    // The sound now playing, if any.
    std::shared_ptr<FakeSound> playing() const;
    int playingCount() const;
};

} // namespace quillet
