#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/preferences.h"
#include "core/manual_clock.h"
#include "effects/effect_director.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

class EffectDirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences.setScreenEffectOn(true);
        preferences.setScreenEffectRandom(false);
        preferences.setScreenEffect(ScreenEffect::snowfall);
        director.onPlayed = [this](ScreenEffect e) { played.push_back(e); };
    }

    FocusEngine engine() const { return FocusEngine(std::make_shared<ManualClock>(), FocusPlan::standard()); }
    std::vector<HotKeyCombination> esc() const { return {{HotKey::kEscapeKeyCode, 0}}; }

    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    FakeScreenCapturePermission permission;
    ScreenRecordingAccess access {preferences, permission};
    PowerMonitor power;
    FakeHotKeys hotKeys;
    EffectDirector director {preferences, access, [] { return DisplayOptions {}; }, power, HardwareProfile {}, hotKeys};
    std::vector<ScreenEffect> played;
    LogCapture log;
};

TEST_F(EffectDirectorTest, AFocusEndPlaysTheChosenEffectWithEscAndTheNextPhaseStopsIt)
{
    director.handleFocusEvents({FocusEvent::focusEnding()}, engine());
    ASSERT_TRUE(director.stage().isPlaying());
    EXPECT_EQ(director.stage().show()->effect, ScreenEffect::snowfall);
    EXPECT_EQ(played, std::vector {ScreenEffect::snowfall});
    EXPECT_EQ(hotKeys.held(), esc());
    EXPECT_TRUE(log.contains("effects", "Focus events: focusEnding"));

    director.handleFocusEvents({FocusEvent::phaseStarted(FocusPhase::focus)}, engine());
    EXPECT_FALSE(director.stage().show());
    EXPECT_TRUE(hotKeys.held().empty());
}

TEST_F(EffectDirectorTest, ATryItIsAPreviewThatLeavesEscAloneAndIsNotCounted)
{
    director.tryIt(ScreenEffect::fireflies, 2, false);
    ASSERT_TRUE(director.stage().show());
    EXPECT_TRUE(director.stage().show()->preview);
    EXPECT_EQ(director.stage().show()->display, 2);
    EXPECT_TRUE(hotKeys.held().empty());
    EXPECT_TRUE(played.empty());
}

TEST_F(EffectDirectorTest, TheShortcutTogglesAPlayThatACallDoesNotStop)
{
    director.playFromShortcut();
    ASSERT_TRUE(director.stage().isPlaying());
    EXPECT_TRUE(director.stage().show()->shortcut);
    director.callStarted();
    EXPECT_TRUE(director.stage().isPlaying());
    director.playFromShortcut();
    EXPECT_FALSE(director.stage().show());
    EXPECT_TRUE(log.contains("effects", "Effect stopped: shortcut"));
}

TEST_F(EffectDirectorTest, EscEndsARealShow)
{
    director.handleFocusEvents({FocusEvent::focusEnding()}, engine());
    EXPECT_TRUE(hotKeys.press({HotKey::kEscapeKeyCode, 0}));
    EXPECT_FALSE(director.stage().show());
    EXPECT_FALSE(director.stage().notice().isShown());
}

TEST_F(EffectDirectorTest, ACallStopsARealShow)
{
    director.handleFocusEvents({FocusEvent::focusEnding()}, engine());
    director.callStarted();
    EXPECT_FALSE(director.stage().show());
    EXPECT_TRUE(log.contains("effects", "Effect stopped: a call started"));
}

TEST_F(EffectDirectorTest, RandomEffectsComeFromTheStoredBagWithoutRepeats)
{
    preferences.setScreenEffectRandom(true);
    director.random = [](std::size_t) { return std::size_t(0); };
    preferences.setRandomEffectBag({ScreenEffect::snowfall, ScreenEffect::snowfall, ScreenEffect::fireflies});
    preferences.setLastRandomEffect(ScreenEffect::snowfall);

    director.playFromShortcut();
    EXPECT_EQ(played, std::vector {ScreenEffect::fireflies});
    EXPECT_EQ(preferences.randomEffectBag(), std::vector {ScreenEffect::snowfall});
    EXPECT_EQ(preferences.lastRandomEffect(), ScreenEffect::fireflies);

    // Screen Recording gone: the photo effects are left out of the refill.
    director.playFromShortcut();
    permission.allowed = false;
    preferences.setRandomEffectBag({ScreenEffect::rainOnGlass});
    director.handleFocusEvents({FocusEvent::focusEnding()}, engine());
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played.back(), ScreenEffect::rainOnGlass);
    EXPECT_NE(played.back(), ScreenEffect::cloudyFog);
    EXPECT_NE(played.back(), ScreenEffect::realRipple);
    EXPECT_EQ(access.status(), ScreenRecordingStatus::notAsked);
}

} // namespace
} // namespace quillet
