#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/fake/fake_wake_timer.h"
#include "updates/update_schedule.h"

namespace quillet {
namespace {

using S = UpdateSchedule;

const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

class UpdateScheduleTest : public ::testing::Test {
protected:
    std::unique_ptr<UpdateSchedule> make()
    {
        wake.setNow(Duration::seconds(5'000));
        S::Hooks hooks;
        hooks.now = [this] { return wall; };
        hooks.isOn = [this] { return on; };
        hooks.lastCheck = [this] { return last; };
        hooks.mayCheck = [this] { return !inFlight && !held; };
        hooks.check = [this] {
            ++checks;
            inFlight = true;
        };
        return std::make_unique<UpdateSchedule>(wake, std::move(hooks));
    }
    // The machine sleeps (or runs) for `d`: both clocks move, and the wake
    // fires when its instant has come.
    bool pass(Duration d)
    {
        wake.advance(d);
        wall = wall.addMSecs(qint64(d / Duration::milliseconds(1)));
        return wake.fireIfDue();
    }
    // The check in flight ends; a verified feed moves the last check.
    void finish(UpdateSchedule& schedule, bool failed)
    {
        inFlight = false;
        if (!failed)
            last = wall;
        schedule.checkFinished(failed);
    }
    Duration armedIn() const { return wake.armed() ? wake.armed()->at - wake.now() : Duration::seconds(-1); }

    FakeWakeTimer wake;
    QDateTime wall = kStart;
    bool on = true;
    std::optional<QDateTime> last;
    bool inFlight = false;
    bool held = false;
    int checks = 0;
};

TEST_F(UpdateScheduleTest, TheFirstWakeComesADayAfterTheLastCheckAndNeverInTheFirstMinute)
{
    const struct {
        const char* what;
        std::optional<qint64> lastCheckSecondsAgo;
        Duration armedIn;
    } cases[] = {
        {"never checked", std::nullopt, S::kFirstDelay},
        {"checked two days ago", 2 * 86'400, S::kFirstDelay},
        {"checked 20 hours ago", 20 * 3'600, Duration::seconds(4 * 3'600)},
        {"checked 23h59m30s ago", 86'400 - 30, S::kFirstDelay},
        // The clock was set back: the stored date is not to be waited for.
        {"checked \"tomorrow\"", -86'400, S::kFirstDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        last = c.lastCheckSecondsAgo ? std::optional(kStart.addSecs(-*c.lastCheckSecondsAgo)) : std::nullopt;
        auto schedule = make();
        EXPECT_EQ(armedIn(), c.armedIn);
        EXPECT_EQ(checks, 0);
    }
}

TEST_F(UpdateScheduleTest, TimeAsleepCountsTowardsTheNextCheck)
{
    last = kStart.addSecs(-3'600);
    auto schedule = make();
    ASSERT_EQ(armedIn(), Duration::seconds(23 * 3'600));

    EXPECT_FALSE(pass(Duration::seconds(10 * 3'600)));
    // Asleep for the rest of the day and beyond: the wake comes on waking.
    EXPECT_TRUE(pass(Duration::seconds(30 * 3'600)));
    EXPECT_EQ(checks, 1);

    finish(*schedule, false);
    EXPECT_EQ(armedIn(), S::kInterval);
    EXPECT_TRUE(pass(S::kInterval));
    EXPECT_EQ(checks, 2);
}

TEST_F(UpdateScheduleTest, AWakeBeforeTheWallClockSaysDueWaitsOn)
{
    last = kStart.addSecs(-3'600);
    auto schedule = make();
    // The wall clock was set back two hours while the wake waited.
    wall = wall.addSecs(-2 * 3'600);
    EXPECT_TRUE(pass(Duration::seconds(23 * 3'600)));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(armedIn(), Duration::seconds(2 * 3'600));
    EXPECT_TRUE(pass(Duration::seconds(2 * 3'600)));
    EXPECT_EQ(checks, 1);
}

TEST_F(UpdateScheduleTest, TurningTheSettingOffStopsIt)
{
    auto schedule = make();
    ASSERT_TRUE(wake.isArmed());
    on = false;
    schedule->rearm();
    EXPECT_FALSE(wake.isArmed());
    EXPECT_FALSE(pass(Duration::seconds(3 * 86'400)));
    EXPECT_EQ(checks, 0);

    // On again after days: due, so checked from the event loop.
    on = true;
    schedule->rearm();
    EXPECT_EQ(armedIn(), Duration::zero());
    EXPECT_TRUE(pass(Duration::zero()));
    EXPECT_EQ(checks, 1);

    // Off while the check runs: its end arms nothing.
    on = false;
    schedule->rearm();
    finish(*schedule, false);
    EXPECT_FALSE(wake.isArmed());
}

TEST_F(UpdateScheduleTest, ACheckInFlightIsNotDoubled)
{
    auto schedule = make();
    inFlight = true; // the user asked just before the wake
    EXPECT_TRUE(pass(S::kFirstDelay));
    EXPECT_EQ(checks, 0);

    finish(*schedule, false);
    EXPECT_EQ(armedIn(), S::kInterval);
    EXPECT_FALSE(pass(Duration::seconds(3'600)));
    EXPECT_EQ(checks, 0);
}

TEST_F(UpdateScheduleTest, AFailedCheckComesAgainAnHourLater)
{
    auto schedule = make();
    ASSERT_TRUE(pass(S::kFirstDelay));
    ASSERT_EQ(checks, 1);
    finish(*schedule, true);
    EXPECT_EQ(armedIn(), S::kRetryDelay);
    EXPECT_FALSE(pass(S::kRetryDelay - Duration::seconds(1)));
    EXPECT_TRUE(pass(Duration::seconds(1)));
    EXPECT_EQ(checks, 2);
}

TEST_F(UpdateScheduleTest, AHeldRelaunchIsLookedAtAgainLater)
{
    auto schedule = make();
    held = true;
    EXPECT_TRUE(pass(S::kFirstDelay));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(armedIn(), S::kRetryDelay);
    held = false;
    EXPECT_TRUE(pass(S::kRetryDelay));
    EXPECT_EQ(checks, 1);
}

TEST_F(UpdateScheduleTest, ACheckThatNeverReportsBackDoesNotEndTheSchedule)
{
    auto schedule = make();
    ASSERT_TRUE(pass(S::kFirstDelay));
    inFlight = false; // lost without a word
    EXPECT_EQ(armedIn(), S::kRetryDelay);
    EXPECT_TRUE(pass(S::kRetryDelay));
    EXPECT_EQ(checks, 2);
}

TEST_F(UpdateScheduleTest, GoneItLeavesNothingArmed)
{
    auto schedule = make();
    schedule.reset();
    EXPECT_FALSE(wake.isArmed());
    EXPECT_FALSE(wake.onFire);
}

} // namespace
} // namespace quillet
