#include <gtest/gtest.h>

#include "platform/fake/log_capture.h"
#include "updates/updater.h"

namespace quillet {
namespace {

TEST(Updater, StaysOffAndSaysWhy)
{
    LogCapture log;
    Updater updater([] { return false; });
    updater.start();
    EXPECT_EQ(updater.state().kind, Updater::State::Kind::notRunning);
    EXPECT_FALSE(updater.hasController());
    EXPECT_TRUE(log.contains("updates", "Updater stays off: no update framework on this system"));
}

TEST(Updater, AHeldInstallRunsOnceWhenNoFocusRunsAnyMore)
{
    LogCapture log;
    bool focusRunning = true;
    int installs = 0;
    Updater updater([&] { return focusRunning; });
    updater.holdInstall("1.2", [&] { ++installs; });
    EXPECT_EQ(updater.state(), (Updater::State {Updater::State::Kind::waitingForFocus, "1.2"}));

    updater.focusEnded();
    EXPECT_EQ(installs, 0);
    focusRunning = false;
    updater.focusEnded();
    updater.focusEnded();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(log.contains("updates", "Focus is over: restarting for the update"));
}

} // namespace
} // namespace quillet
