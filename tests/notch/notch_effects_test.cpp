#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "preferences/preferences.h"
#include "core/in_memory_timer_state_store.h"
#include "core/manual_clock.h"
#include "notch/notch_effects.h"
#include "platform/fake/fake_activity.h"
#include "platform/fake/fake_system_events.h"
#include "platform/fake/fake_wake_timer.h"
#include "timer/timer_controller.h"

namespace quillet {
namespace {

class NotchEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences.setFocusLine(OutlineLook::aurora);
        preferences.setCompanion(Companion::cat);
    }
    void TearDown() override { timer.saveQueue().sync(); }

    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    TimerController timer {std::make_shared<ManualClock>(), std::make_shared<InMemoryTimerStateStore>(),
        FocusPlan::standard(), std::make_unique<FakeWakeTimer>(), std::make_unique<FakeSystemEvents>(),
        std::make_unique<FakeActivity>()};
    bool quiet = false;
    NotchEffects effects {preferences, timer, [] { return DisplayOptions {}; }, [this] { return quiet; }};
};

TEST_F(NotchEffectsTest, StartsEmptyAndLightsTheLineDuringAFocus)
{
    preferences.setFocusLineOn(true);
    preferences.setCompanionOn(true);
    EXPECT_EQ(effects.light(), std::nullopt);
    EXPECT_EQ(effects.companion(), std::nullopt);
    effects.start();
    EXPECT_EQ(effects.light(), std::nullopt); // idle

    int changes = 0;
    QObject::connect(&effects, &NotchEffects::lightChanged, [&] { ++changes; });
    timer.perform(FocusCommand::start);
    ASSERT_TRUE(effects.light());
    EXPECT_EQ(effects.light()->look, OutlineLook::aurora);
    EXPECT_FALSE(effects.light()->preview);
    EXPECT_EQ(effects.companion(), Companion::cat);
    EXPECT_GE(changes, 1);
}

TEST_F(NotchEffectsTest, PreviewShowsTheChoicesAtFifteenPercentAndNothingWhenBothAreOff)
{
    preferences.setFocusLineOn(false);
    preferences.setCompanionOn(false);
    effects.start();
    effects.previewWhileRunning();
    EXPECT_FALSE(effects.isPreviewing());

    preferences.setFocusLineOn(true);
    effects.previewWhileRunning();
    ASSERT_TRUE(effects.light());
    EXPECT_TRUE(effects.light()->preview);
    EXPECT_DOUBLE_EQ(effects.light()->progress, NotchEffects::kPreviewProgress);
    EXPECT_EQ(effects.companion(), std::nullopt); // the companion is off
}

TEST_F(NotchEffectsTest, TheLightIsOffWhileTheCoverWordsShow)
{
    preferences.setFocusLineOn(true);
    effects.start();
    timer.perform(FocusCommand::start);
    ASSERT_TRUE(effects.light());

    int shownChanges = 0;
    QObject::connect(&effects, &NotchEffects::coverWordsShowChanged, [&] { ++shownChanges; });
    effects.setCoverWordsShow(true);
    effects.setCoverWordsShow(true);
    EXPECT_TRUE(effects.coverWordsShow());
    EXPECT_EQ(shownChanges, 1);
    EXPECT_EQ(effects.light(), std::nullopt);
    effects.previewWhileRunning();
    EXPECT_EQ(effects.light(), std::nullopt);

    effects.setCoverWordsShow(false);
    EXPECT_EQ(shownChanges, 2);
    EXPECT_TRUE(effects.light());
}

} // namespace
} // namespace quillet
