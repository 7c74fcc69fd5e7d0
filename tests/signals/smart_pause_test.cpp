/*
 * Feeds camera and microphone reports straight into SmartPause and checks its flags, change
 * signals and count of calls. The fixture switches the setting on and builds the object but does
 * not start it, so each test decides when start() runs. The tests run no turn of a main loop, so
 * what they check has to happen inside the call that causes it.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_input_idle.h"
#include "signals/smart_pause.h"
#include "tests/signals/signals_fixture_support.h"

namespace quillet {
namespace {

class SmartPauseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.preferences->setSmartPause(true);
        pause = std::make_unique<SmartPause>(*rig.preferences, *rig.timer, idle, std::make_unique<CameraSignal>(),
            std::make_unique<MicrophoneSignal>(), SystemVideo {});
        pause->onCallStarted = [this] { ++callsStarted; };
    }

    // rig and idle are declared before pause, so they outlive it.
    testing::SignalsRig rig;
    FakeInputIdle idle;
    std::unique_ptr<SmartPause> pause;
    int callsStarted = 0;
};

TEST_F(SmartPauseTest, ANewOneHasEveryFlagOffAndItsSignalsListenToNothing)
{
    EXPECT_FALSE(pause->camera());
    EXPECT_FALSE(pause->microphone());
    EXPECT_FALSE(pause->cameraSignal().isListening());
    pause->cameraSignal().report(true); // not started: ignored
    EXPECT_FALSE(pause->camera());
}

TEST_F(SmartPauseTest, FlagsNotifyOnlyWhenTheyChangeAndACallStartsOnce)
{
    pause->start();
    int camera = 0;
    int microphone = 0;
    QObject::connect(pause.get(), &SmartPause::cameraChanged, [&] { ++camera; });
    QObject::connect(pause.get(), &SmartPause::microphoneChanged, [&] { ++microphone; });

    pause->cameraSignal().report(true);
    pause->cameraSignal().report(true);
    pause->microphoneSignal().report(true);
    EXPECT_TRUE(pause->camera());
    EXPECT_TRUE(pause->microphone());
    EXPECT_EQ(camera, 1);
    EXPECT_EQ(microphone, 1);
    EXPECT_EQ(callsStarted, 1); // the microphone joins a call already going on

    // The microphone still keeps the call going here. Only once both are off does the next
    // report(true) count as a second call.
    pause->cameraSignal().report(false);
    pause->microphoneSignal().report(false);
    pause->microphoneSignal().report(true);
    EXPECT_EQ(callsStarted, 2);
    // One change for on and one for off; the repeated report(true) added none.
    EXPECT_EQ(camera, 2);
}

TEST_F(SmartPauseTest, FollowsTheSettingAndClearsTheFlagsWhenSwitchedOff)
{
    pause->start();
    EXPECT_TRUE(pause->cameraSignal().isListening());
    pause->cameraSignal().report(true);

    rig.preferences->setSmartPause(false);
    EXPECT_FALSE(pause->cameraSignal().isListening());
    EXPECT_FALSE(pause->microphoneSignal().isListening());
    // The last report was true: the flag falls because listening stopped, without a report(false).
    EXPECT_FALSE(pause->camera());

    rig.preferences->setSmartPause(true);
    EXPECT_TRUE(pause->cameraSignal().isListening());
}

} // namespace
} // namespace quillet
