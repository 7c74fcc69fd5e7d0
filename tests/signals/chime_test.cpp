#include <gtest/gtest.h>

#include "platform/fake/fake_sound_player.h"
#include "platform/fake/log_capture.h"
#include "signals/chime.h"

namespace quillet {
namespace {

TEST(Chime, AMissingFileIsLoggedAndNothingPlays)
{
    LogCapture log;
    FakeSoundPlayer player;
    Chime chime(player);
    chime.play("quillet");
    EXPECT_TRUE(player.played.empty());
    EXPECT_EQ(chime.playing(), std::nullopt);
    EXPECT_TRUE(log.contains("sound", "Chime file missing from the app: QuilletChime-quillet.wav"));
}

TEST(Chime, AnUnknownIdentifierPlaysTheDefaultChime)
{
    FakeSoundPlayer player;
    player.files.insert("QuilletChime-quillet.wav");
    Chime chime(player);
    chime.play("no-such-chime");
    EXPECT_EQ(player.played, std::vector<std::string> {"QuilletChime-quillet.wav"});
    EXPECT_EQ(chime.playing(), "quillet");

    chime.stop();
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(chime.playing(), std::nullopt);
}

TEST(Chime, AFailedStartIsLoggedWithItsReason)
{
    LogCapture log;
    FakeSoundPlayer player;
    player.files.insert("QuilletChime-quillet.wav");
    player.failing = SoundError::notAvailable;
    Chime chime(player);
    chime.play("quillet");
    EXPECT_EQ(chime.playing(), std::nullopt);
    EXPECT_TRUE(log.contains("sound", "Chime did not start: sound playback is not available"));
}

} // namespace
} // namespace quillet
