// Sounds played by hand: which files exist, what was played, what stopped.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sound_player.h"

namespace quillet {

class FakeSoundPlayer final : public SoundPlayer {
public:
    bool hasSound(const std::string& fileName) const override { return files.contains(fileName); }
    Expected<Done, SoundError> play(const std::string& fileName) override;
    void stop() override { ++stops; }

    std::set<std::string> files;
    std::optional<SoundError> failing;
    std::vector<std::string> played;
    int stops = 0;
};

} // namespace quillet
