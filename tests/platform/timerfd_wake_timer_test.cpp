/*
 * Arms a wake timer and runs a real Qt event loop until it fires. onFire notes the time in firedAt
 * and quits the loop, so a test arms first, then calls runUntilFired and, where a stray wake would
 * matter, settle, and judges by the entries in firedAt.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "platform/linux/system_focus_clock.h"
#include "platform/linux/timerfd_wake_timer.h"

namespace quillet {
namespace {

// Runs the event loop until the wake fires or the guard gives up.
class TimerfdWakeTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wake.isValid());
        wake.onFire = [this] {
            firedAt.push_back(wake.now());
            loop.quit();
        };
    }

    // Returns on the wake or after guardMs, whichever is first, so a wake that never comes shows
    // as an empty firedAt and not as a hang. The guard is local and dies here, so it cannot cut
    // short a later run.
    void runUntilFired(int guardMs = 5000)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(guardMs);
        loop.exec();
    }

    // Lets the loop run a little longer, to catch a wake that should not come.
    void settle(int ms)
    {
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    TimerfdWakeTimer wake;
    QEventLoop loop;
    std::vector<Duration> firedAt;
};

TEST_F(TimerfdWakeTimerTest, FiresOnceAtItsInstantOnTheContinuousClock)
{
    const Duration before = SystemFocusClock::continuousNow();
    // Both readings must come from the same clock, or this order would not hold.
    EXPECT_LE(before, wake.now());
    const Duration at = wake.now() + Duration::milliseconds(60);
    wake.arm(at, Duration::milliseconds(100));
    EXPECT_TRUE(wake.isArmed());
    runUntilFired();
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_GE(firedAt[0], at) << "never early";
    EXPECT_FALSE(wake.isArmed());
    settle(80);
    EXPECT_EQ(firedAt.size(), 1u) << "one-shot";
    EXPECT_EQ(wake.fireCount(), 1);
}

TEST_F(TimerfdWakeTimerTest, AReplacedOrCancelledWakeNeverFires)
{
    wake.arm(wake.now() + Duration::milliseconds(30), Duration::milliseconds(100));
    wake.cancel();
    EXPECT_FALSE(wake.isArmed());
    // Replaced below before the loop runs. Had it survived, firedAt[0] would be about 80 ms before
    // later.
    wake.arm(wake.now() + Duration::milliseconds(20), Duration::milliseconds(100));
    const Duration later = wake.now() + Duration::milliseconds(100);
    wake.arm(later, Duration::milliseconds(100));
    runUntilFired();
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_GE(firedAt[0], later) << "the replaced, earlier wake did not fire";
    settle(60);
    EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(TimerfdWakeTimerTest, AnInstantAlreadyPastFiresAtOnce)
{
    wake.arm(wake.now() - Duration::seconds(1), Duration::milliseconds(100));
    runUntilFired(1000);
    EXPECT_EQ(firedAt.size(), 1u);
}

} // namespace
} // namespace quillet
