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

    const std::string& fileName() const { return fileName_; }
    bool isPlaying() const { return playing_; }
    int plays = 0;
    int stops = 0;

private:
    FakeSoundPlayer& player_;
    std::string fileName_;
    double duration_;
    bool playing_ = false;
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
    // Files whose sound started, in order.
    std::vector<std::string> played;
    // stop() calls over all sounds.
    int stops = 0;

    // The sound now playing, if any.
    std::shared_ptr<FakeSound> playing() const;
    int playingCount() const;
};

} // namespace quillet
