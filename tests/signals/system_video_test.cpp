/*
 * Drives SystemVideo through fakes of the sound output and the display inhibitors. The tests
 * change a fake, ask a question and compare the answer, and the first also compares the count of
 * rereads, so when the reading happens is fixed as well as what is answered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/fake_display_inhibitors.h"
#include "platform/fake/fake_sound_output.h"
#include "signals/system_video.h"

namespace quillet {
namespace {

TEST(SystemVideo, AnswersFromTheCacheAndReadsAgainForTheNextAsk)
{
    auto output = std::make_shared<FakeSoundOutput>();
    auto inhibitors = std::make_shared<FakeDisplayInhibitors>();
    SystemVideo video(output, inhibitors);

    EXPECT_FALSE(video.defaultOutputIsRunning());
    EXPECT_EQ(inhibitors->rereads, 0);

    // Sound starting reads the inhibitors ahead of the question.
    output->set(true);
    EXPECT_EQ(inhibitors->rereads, 1);
    output->set(false);
    EXPECT_EQ(inhibitors->rereads, 1);
    output->set(true);
    EXPECT_TRUE(video.defaultOutputIsRunning());

    inhibitors->cached = true;
    EXPECT_TRUE(video.isVideoPlaying());
    // Two starts of sound and the question just asked make 1 + 1 + 1 = 3; the stop in between
    // added none.
    EXPECT_EQ(inhibitors->rereads, 3);
    inhibitors->cached = false;
    EXPECT_FALSE(video.isVideoPlaying());
}

TEST(SystemVideo, WithoutReadersThereIsNoSoundAndNoVideo)
{
    SystemVideo video(nullptr, nullptr);
    EXPECT_FALSE(video.defaultOutputIsRunning());
    EXPECT_FALSE(video.isVideoPlaying());
}

TEST(SystemVideo, LetsGoOfTheOutputWhenItGoes)
{
    auto output = std::make_shared<FakeSoundOutput>();
    {
        SystemVideo video(output, std::make_shared<FakeDisplayInhibitors>());
        EXPECT_TRUE(output->hasListener());
    }
    EXPECT_FALSE(output->hasListener());
    // A change after the video is gone must not call into the destroyed object.
    output->set(true);
}

} // namespace
} // namespace quillet
