/*
 * Drives the camera signal through fake devices and compares what its callback was told, what it
 * logged and how many listeners stay behind. Cameras plugged before start() exercise the first
 * scan, later changes in the fake exercise the listeners. Calls and log lines are collected in
 * order, so the tests fix their sequence as well as their content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fake/fake_camera_devices.h"
#include "platform/fake/log_capture.h"
#include "signals/camera_signal.h"

namespace quillet {
namespace {

class CameraSignalTest : public ::testing::Test {
protected:
    void start()
    {
        signal.start([this](bool inUse) { told.push_back(inUse); });
    }
    std::vector<QString> lines() const { return logs.messages(QStringLiteral("smartPause")); }

    // Members are destroyed in reverse order: told goes before the signal, so the signal must not
    // call back from its destructor.
    LogCapture logs;
    std::shared_ptr<FakeCameraDevices> devices = std::make_shared<FakeCameraDevices>();
    CameraSignal signal {devices};
    std::vector<bool> told;
};

TEST_F(CameraSignalTest, TheFirstStartCountsTheCamerasEvenWhenThereAreNone)
{
    start();
    EXPECT_EQ(lines(), std::vector<QString> {"Cameras seen: 0"});
    EXPECT_FALSE(signal.isInUse());
    EXPECT_TRUE(told.empty());
}

TEST_F(CameraSignalTest, ACameraAlreadyBusyIsToldDuringTheStart)
{
    devices->plug("front", true);
    start();
    EXPECT_TRUE(signal.isInUse());
    EXPECT_EQ(told, std::vector<bool> {true});
    // The state is logged ahead of the count, so the scan has already found the busy camera when
    // the total is written.
    EXPECT_EQ(lines(), (std::vector<QString> {"Camera in use", "Cameras seen: 1"}));
}

TEST_F(CameraSignalTest, FollowsEachCameraAndTellsOnlyChanges)
{
    devices->plug("front");
    devices->plug("desk");
    start();
    devices->setRunning("desk", true);
    // With desk already running this changes nothing overall, and desk stopping next leaves front
    // running. Four switches therefore give two calls: true at the first, false at the last.
    devices->setRunning("front", true);
    devices->setRunning("desk", false);
    devices->setRunning("front", false);
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    EXPECT_EQ(lines(), (std::vector<QString> {"Cameras seen: 2", "Camera in use", "Camera free"}));
    EXPECT_FALSE(signal.isSpeechOnly());
}

TEST_F(CameraSignalTest, ACameraPluggedInWhileAnotherIsBusyIsCountedAndNotToldAgain)
{
    devices->plug("front", true);
    start();
    logs.clear();
    devices->plug("desk");
    EXPECT_EQ(lines(), std::vector<QString> {"Cameras seen: 2"});
    EXPECT_EQ(told, std::vector<bool> {true});
    EXPECT_EQ(devices->cameraListenerCount(), 2u);
    // Unplugging the busy camera frees the signal and drops its listener.
    devices->unplug("front");
    EXPECT_EQ(told, (std::vector<bool> {true, false}));
    EXPECT_EQ(devices->cameraListenerCount(), 1u);
}

TEST_F(CameraSignalTest, AnUnreadableCameraCountsAsNotRunning)
{
    // Here nullopt stands for a running state that could not be read, as opposed to one read as
    // false.
    devices->plug("front", std::nullopt);
    start();
    EXPECT_FALSE(signal.isInUse());
}

TEST_F(CameraSignalTest, AFailedListListenerIsLoggedAndTheSignalGoesOn)
{
    devices->listListenerStatus = 28;
    devices->plug("front");
    start();
    EXPECT_TRUE(logs.contains(QStringLiteral("smartPause"), QStringLiteral("Camera list listener failed: 28")));
    // Losing the list listener does not cost the listener on the camera itself, so this change
    // still arrives.
    devices->setRunning("front", true);
    EXPECT_TRUE(signal.isInUse());
}

TEST_F(CameraSignalTest, StopRemovesEverythingTellsNobodyAndLateCallsDoNothing)
{
    devices->plug("front", true);
    start();
    signal.stop();
    EXPECT_FALSE(signal.isInUse());
    EXPECT_FALSE(devices->hasListListener());
    EXPECT_EQ(devices->cameraListenerCount(), 0u);
    EXPECT_TRUE(signal.cameras().empty());
    EXPECT_EQ(told, std::vector<bool> {true});
    signal.stop();

    // Started again, a second start keeps the first callback.
    std::vector<bool> second;
    // The camera is still running, so this start tells true again: the second entry in told.
    // Neither stop() added a false.
    start();
    signal.start([&](bool inUse) { second.push_back(inUse); });
    devices->setRunning("front", false);
    EXPECT_EQ(told, (std::vector<bool> {true, true, false}));
    EXPECT_TRUE(second.empty());
}

TEST_F(CameraSignalTest, AListenerCalledAfterTheSignalIsGoneDoesNothing)
{
    auto devicesOnly = std::make_shared<FakeCameraDevices>();
    devicesOnly->plug("front");
    {
        // The fake is shared and outlives this inner scope, so it can still report a change once
        // the signal has been destroyed.
        CameraSignal gone(devicesOnly);
        gone.start([](bool) { FAIL() << "told after it was gone"; });
    }
    devicesOnly->setRunning("front", true);
}

} // namespace
} // namespace quillet
