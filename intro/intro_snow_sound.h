// The soft snow that goes with the intro's snowfall: two players of the same
// file, crossfading 4 s before the one heard reaches its end, so the sound
// loops without a gap. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/task.h"
#include "platform/sound_player.h"

namespace quillet {

class IntroSnowSound {
public:
    static constexpr const char* kFileName = "IntroSnow.wav";
    static constexpr double kFadeInSeconds = 3;
    static constexpr double kCrossSeconds = 4;
    static constexpr double kFadeOutSeconds = 1.5;
    // Anything shorter would cross again before the last cross ended.
    static constexpr double kShortestSeconds = 2 * kCrossSeconds;
    // The crossing loop never waits less, whatever the players report.
    static constexpr double kShortestWait = 1;

    IntroSnowSound(std::shared_ptr<SoundPlayer> player, Schedule schedule);
    IntroSnowSound(const IntroSnowSound&) = delete;
    IntroSnowSound& operator=(const IntroSnowSound&) = delete;

    void setOn(bool on);
    bool isOn() const { return isOn_; }
    // Empty until a switch-on found the file, then the two players.
    const std::vector<std::shared_ptr<Sound>>& players() const { return players_; }
    int leading() const { return leading_; }
    // Switched off, but the fade-out has not ended yet.
    bool isFadingOut() const { return stopping_.pending(); }

private:
    bool load();
    void waitToCross();
    void cross();

    std::shared_ptr<SoundPlayer> player_;
    Schedule schedule_;
    std::vector<std::shared_ptr<Sound>> players_;
    int leading_ = 0;
    bool isOn_ = false;
    Task crossing_;
    Task stopping_;
};

} // namespace quillet
