/*
 * Registers key combinations with a fake system and checks which ones are held, how often they
 * were grabbed and who hears a press. A HotKey holds at most one combination: registering another
 * releases the old one first, and a refusal leaves it with none. The last test puts
 * PlayEffectShortcut on top, which takes its combination from the preferences once started and
 * follows later changes.
 */
#include <gtest/gtest.h>

#include "preferences/preferences.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/fake_hot_keys.h"
#include "signals/hot_key.h"
#include "signals/play_effect_shortcut.h"
#include "tests/signals/signals_fixture_support.h"

namespace quillet {
namespace {

TEST(HotKey, TheSameCombinationTwiceChangesNothing)
{
    FakeHotKeys system;
    HotKey key(system);
    key.registerKey(53, 0);
    key.registerKey(53, 0);
    // The second call finds the same combination in force and never reaches the system, hence one
    // grab.
    EXPECT_EQ(system.grabs, 1);
    EXPECT_EQ(system.held(), (std::vector<HotKeyCombination> {{53, 0}}));
}

TEST(HotKey, ANewCombinationReleasesTheOldOneAndUnregisterForgets)
{
    FakeHotKeys system;
    HotKey key(system);
    int presses = 0;
    key.onPress = [&] { ++presses; };
    key.registerKey(14, 11);
    key.registerKey(49, 8);
    EXPECT_EQ(system.held(), (std::vector<HotKeyCombination> {{49, 8}}));
    EXPECT_TRUE(system.press({49, 8}));
    EXPECT_EQ(presses, 1);

    key.unregister();
    EXPECT_TRUE(system.held().empty());
    EXPECT_FALSE(key.isRegistered());
    key.registerKey(49, 8); // forgotten, so this grabs again
    // The three grabs are 14/11, 49/8 and 49/8 once more after unregister().
    EXPECT_EQ(system.grabs, 3);
}

TEST(HotKey, ARefusedGrabIsNotKeptSoALaterCallTriesAgain)
{
    FakeHotKeys system;
    system.failing = HotKeyError::taken;
    HotKey key(system);
    key.registerKey(53, 0);
    EXPECT_FALSE(key.isRegistered());
    // The fake accepts grabs again. Had the refused combination been remembered, the next call
    // would count as a repeat and grab nothing.
    system.failing.reset();
    key.registerKey(53, 0);
    EXPECT_TRUE(key.isRegistered());
}

TEST(HotKey, RefusalsAreReportedAndLogged)
{
    struct Case {
        HotKeyError error;
        QString line;
    };
    const Case cases[] {
        {HotKeyError::taken, QStringLiteral("Play effect: macOS refused the hot key (10)")},
        {HotKeyError::unmapped, QStringLiteral("Play effect: macOS refused the hot key (2)")},
        {HotKeyError::notAvailable, QStringLiteral("Play effect: couldn't install the hot key handler (-1)")},
    };
    for (const auto& c : cases) {
        // A fresh log and system for each case, so the comparison below sees exactly one line; the
        // successful first registration adds none.
        LogCapture log;
        FakeHotKeys system;
        HotKey key(system, HotKey::kPlayEffectId, "Play effect");
        EXPECT_TRUE(key.registerKey(49, 8));
        system.failing = c.error;
        // The old combination is given up even though the new one is refused.
        EXPECT_FALSE(key.registerKey(14, 11));
        EXPECT_FALSE(key.isRegistered());
        EXPECT_TRUE(system.held().empty());
        EXPECT_EQ(log.messages(QStringLiteral("effects")), std::vector<QString> {c.line});
    }
}

TEST(HotKey, APressIsLoggedWithItsNameAndReachesOnlyItsHolder)
{
    LogCapture log;
    FakeHotKeys system;
    HotKey escape(system, HotKey::kStageEscapeId, "Esc");
    HotKey play(system, HotKey::kPlayEffectId, "Play effect");
    int escapes = 0;
    int plays = 0;
    escape.onPress = [&] { ++escapes; };
    play.onPress = [&] { ++plays; };
    EXPECT_TRUE(escape.registerKey(HotKey::kEscapeKeyCode, 0));
    EXPECT_TRUE(play.registerKey(14, 11));
    // True means the combination is held, not that a new grab took place.
    EXPECT_TRUE(escape.registerKey(HotKey::kEscapeKeyCode, 0)); // already in force
    // Both holders share one system, so the press has to be matched to the holder of 14/11; Esc
    // neither runs its callback nor logs.
    system.press({14, 11});
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("Play effect: the key press arrived")});
}

TEST(HotKey, ReleasesItsCombinationWhenDestroyed)
{
    // Declared outside the block so that it outlives the key, whose destructor hands the
    // combination back to it.
    FakeHotKeys system;
    {
        HotKey key(system);
        key.registerKey(53, 0);
    }
    EXPECT_TRUE(system.held().empty());
}

TEST(PlayEffectShortcut, FollowsTheStoredShortcut)
{
    testing::SignalsRig rig;
    FakeHotKeys system;
    PlayEffectShortcut shortcut(*rig.preferences, system);
    int presses = 0;
    shortcut.onPress = [&] { ++presses; };
    // Stored ahead of start(), so the combination held afterwards must come from reading the
    // preference at start and not from a change notice.
    rig.preferences->setPlayEffectShortcut(EffectShortcut::defaultShortcut());
    EXPECT_TRUE(system.held().empty()); // nothing before start()

    shortcut.start();
    EXPECT_EQ(system.held(), (std::vector<HotKeyCombination> {{14, 11}}));
    system.press({14, 11});
    EXPECT_EQ(presses, 1);

    // Command alone gives the modifier value 8, so key 49 is held as 49/8, replacing 14/11 without
    // another start().
    rig.preferences->setPlayEffectShortcut(EffectShortcut {49, {EffectShortcut::Modifiers::command}});
    EXPECT_EQ(system.held(), (std::vector<HotKeyCombination> {{49, 8}}));
    // No stored shortcut means no key: the held combination is released, not kept.
    rig.preferences->setPlayEffectShortcut(std::nullopt);
    EXPECT_TRUE(system.held().empty());
}

} // namespace
} // namespace quillet
