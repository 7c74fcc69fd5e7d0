#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/fake_notifications.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/log_capture.h"
#include "signals/alerts.h"
#include "tests/signals/signals_fixture_support.h"

namespace quillet {
namespace {

using Kind = AlertPlanner::Action::Kind;

NotificationRequest alertAt(double seconds)
{
    NotificationRequest r;
    r.id = std::string(AlertPlanner::kPhaseEndID);
    r.title = "Focus round done";
    r.fireAt = WallDate {seconds};
    return r;
}

TEST(AlertPlanner, EachPlanCancelsThePreviousOneThenSchedules)
{
    AlertPlanner planner;
    auto first = planner.schedule(alertAt(100));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, Kind::cancel);
    EXPECT_EQ(first[1], (AlertPlanner::Action {Kind::schedule, alertAt(100)}));

    auto second = planner.schedule(alertAt(200));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, Kind::cancel);
    EXPECT_EQ(second[0].request.id, "phase-end");
    EXPECT_EQ(second[1].request.fireAt, WallDate {200});
    EXPECT_EQ(planner.planned(), alertAt(200));
}

TEST(AlertPlanner, NoneWithdrawsThePendingAlertEvenWhenNothingWasPlannedHere)
{
    AlertPlanner planner;
    planner.schedule(alertAt(100));
    auto withdrawn = planner.schedule(std::nullopt);
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_EQ(withdrawn[0].kind, Kind::cancel);
    EXPECT_EQ(planner.planned(), std::nullopt);

    // A fresh planner (a new launch) still withdraws what an earlier run left.
    AlertPlanner fresh;
    auto atQuit = fresh.schedule(std::nullopt);
    ASSERT_EQ(atQuit.size(), 1u);
    EXPECT_EQ(atQuit[0].request.id, "phase-end");
}

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        notifications.pending.push_back(alertAt(1)); // left by an earlier run
        alerts = std::make_unique<Alerts>(*rig.preferences, *rig.timer, notifications, sound, [this] { return quiet; },
            [] { return std::optional<ReminderWords> {}; });
    }

    testing::SignalsRig rig;
    FakeNotifications notifications;
    FakeSoundPlayer sound;
    bool quiet = false;
    std::unique_ptr<Alerts> alerts;
    LogCapture log;
};

TEST_F(AlertsTest, StartsByWithdrawingPendingNotifications)
{
    EXPECT_TRUE(notifications.pending.empty());
    EXPECT_EQ(alerts->access(), NotificationAccess::notAsked());
}

TEST_F(AlertsTest, PlansTheRunningPhaseEndAndFollowsSleepAndWake)
{
    rig.startFocus(25);
    alerts->handleEvents({FocusEvent::phaseStarted(FocusPhase::focus)});
    ASSERT_EQ(notifications.pending.size(), 1u);
    EXPECT_EQ(notifications.pending[0].fireAt, *rig.timer->engine().endDate());

    alerts->systemChanged(TimerController::SystemChange::willSleep);
    EXPECT_TRUE(notifications.pending.empty());
    alerts->systemChanged(TimerController::SystemChange::screensWoke);
    EXPECT_TRUE(notifications.pending.empty());
    alerts->systemChanged(TimerController::SystemChange::woke);
    EXPECT_EQ(notifications.pending.size(), 1u);

    rig.timer->perform(FocusCommand::reset);
    alerts->handleEvents({FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::stopped)});
    EXPECT_TRUE(notifications.pending.empty());
}

TEST_F(AlertsTest, RequestAccessStoresTheAnswerAndNotifiesOnlyOnChange)
{
    int changes = 0;
    QObject::connect(alerts.get(), &Alerts::accessChanged, [&] { ++changes; });
    alerts->requestAccess();
    notifications.answer(NotificationPermission {true, false});
    EXPECT_EQ(alerts->access(), NotificationAccess::allowed(false));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.contains("alerts", "Notifications granted"));

    alerts->requestAccess();
    notifications.answer(NotificationPermission {true, false});
    EXPECT_EQ(changes, 1);

    alerts->requestAccess();
    notifications.answer(unexpected(NotificationError::noService));
    EXPECT_EQ(alerts->access(), NotificationAccess::allowed(false)); // a failure is no answer
    EXPECT_TRUE(log.contains("alerts", "Notification permission failed: no notification service"));
}

TEST_F(AlertsTest, ChimesAtAPhaseEndOnlyWhenSoundIsOnAndNoCallGoesOn)
{
    rig.preferences->setChimeRandom(false);
    rig.preferences->setChimeSound("quillet");
    sound.files.insert("QuilletChime-quillet.wav");
    rig.preferences->setSoundEnabled(true);
    const FocusEvents ended {FocusEvent::phaseEnded(FocusPhase::focus, PhaseEnding::completed)};

    quiet = true;
    alerts->handleEvents(ended);
    EXPECT_TRUE(sound.played.empty());

    quiet = false;
    alerts->handleEvents(ended);
    EXPECT_EQ(sound.played, std::vector<std::string> {"QuilletChime-quillet.wav"});

    rig.preferences->setSoundEnabled(false);
    alerts->handleEvents(ended);
    EXPECT_EQ(sound.played.size(), 1u);
}

} // namespace
} // namespace quillet
