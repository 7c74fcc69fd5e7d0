#include <gtest/gtest.h>

#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "core/effect_shortcut.h"
#include "core/key_map.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_hot_keys.h"
#include "signals/hot_key.h"
#include "tests/platform/hot_keys_display_support.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using testing::OtherXClient;

class LinuxHotKeysTest : public testing::HotKeysOnDisplay {
protected:
    LinuxHotKeysTest() : HotKeysOnDisplay(5) {}

    // A numeric key is an X key code.
    bool press(const QString& keys)
    {
        return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    }
    bool setxkbmap(const QStringList& args) { return display_->run(QStringLiteral("setxkbmap"), args); }
};

TEST_F(LinuxHotKeysTest, EachKeyIsOnePressEvenWithLocksOnOrHeld)
{
    LogCapture log;
    HotKey escape(*system_, HotKey::kStageEscapeId, "Esc");
    HotKey play(*system_, HotKey::kPlayEffectId, "Play effect");
    int escapes = 0;
    int plays = 0;
    escape.onPress = [&] { ++escapes; };
    play.onPress = [&] { ++plays; };
    const auto shortcut = EffectShortcut::defaultShortcut();
    ASSERT_TRUE(escape.registerKey(HotKey::kEscapeKeyCode, 0));
    ASSERT_TRUE(play.registerKey(shortcut.keyCode, shortcut.modifiers.rawValue));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    pump([&] { return escapes > 0; });
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(plays, 0);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+e")}));
    pump([&] { return plays > 0; });
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        (std::vector<QString> {QStringLiteral("Esc: the key press arrived"),
            QStringLiteral("Play effect: the key press arrived")}));

    // With Caps Lock on the press still arrives.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    pump([&] { return escapes > 1; });
    EXPECT_EQ(escapes, 2);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));

    // A held key repeats quickly here, yet counts once.
    ASSERT_TRUE(display_->run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                                         QStringLiteral("50"), QStringLiteral("50")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("Escape")}));
    QThread::msleep(300);
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("Escape")}));
    pump([&] { return escapes > 2; });
    EXPECT_EQ(escapes, 3);
}

TEST_F(LinuxHotKeysTest, AKeyAnotherClientHoldsIsRefusedAndUnregisterGivesItBack)
{
    LogCapture log;
    OtherXClient other(display_->name());
    ASSERT_TRUE(other.grab('e'));

    HotKey play(*system_, HotKey::kPlayEffectId, "Play effect");
    EXPECT_FALSE(play.registerKey(14, 0));
    EXPECT_FALSE(play.isRegistered());
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("Play effect: macOS refused the hot key (10)")});

    // Ours, then released: the other client can take it.
    HotKey escape(*system_, HotKey::kStageEscapeId, "Esc");
    ASSERT_TRUE(escape.registerKey(HotKey::kEscapeKeyCode, 0));
    OtherXClient third(display_->name());
    EXPECT_FALSE(third.grab(0xff1b));
    escape.unregister();
    EXPECT_TRUE(third.grab(0xff1b));
}

TEST_F(LinuxHotKeysTest, AKeyWithoutAPlaceOrMissingFromTheKeymapGrabsNothing)
{
    HotKey key(*system_, HotKey::kPlayEffectId, "Play effect");
    // No PC keyboard has a key at 52.
    EXPECT_FALSE(key.registerKey(52, 0));
    // F18 has a place, but these key codes give it no key; the change is
    // read at once, with its notice still unread.
    ASSERT_TRUE(setxkbmap({QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-keycodes"),
        QStringLiteral("xfree86")}));
    EXPECT_FALSE(key.registerKey(79, 0));
    EXPECT_FALSE(key.isRegistered());
    // Nothing grabbed, so every key is still free for others.
    OtherXClient other(display_->name());
    EXPECT_TRUE(other.canGrab(0, 0));
    EXPECT_TRUE(other.grab('a'));
    EXPECT_TRUE(other.grab(0xff1b));
}

// The de layout swaps the letters on the Y and Z keys; the key is the one in
// the place it was recorded in, whatever it types now.
TEST_F(LinuxHotKeysTest, AKeyIsGrabbedByItsPlaceNotByWhatItTypes)
{
    ASSERT_TRUE(setxkbmap({QStringLiteral("de")}));
    constexpr xcb_keycode_t kLowerLeftLetter = 52; // AB01: Z on us, Y on de
    constexpr xcb_keycode_t kRightOfT = 29; // AD06: Y on us, Z on de
    const std::uint8_t modifiers = EffectShortcut::defaultShortcut().modifiers.rawValue;
    const std::uint16_t mask = KeyMap::modifierMask(modifiers);

    HotKey key(*system_, HotKey::kPlayEffectId, "Play effect");
    HotKey escape(*system_, HotKey::kStageEscapeId, "Esc");
    int presses = 0;
    int escapes = 0;
    key.onPress = [&] { ++presses; };
    escape.onPress = [&] { ++escapes; };
    ASSERT_TRUE(key.registerKey(6, modifiers));
    ASSERT_TRUE(escape.registerKey(HotKey::kEscapeKeyCode, 0));

    OtherXClient other(display_->name());
    EXPECT_FALSE(other.canGrab(kLowerLeftLetter, mask));
    EXPECT_TRUE(other.canGrab(kRightOfT, mask));

    // The key that types "z" now is not it; Esc after it shows it was read.
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+%1").arg(kRightOfT)));
    ASSERT_TRUE(press(QStringLiteral("Escape")));
    pump([&] { return escapes > 0; });
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(presses, 0);

    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+%1").arg(kLowerLeftLetter)));
    pump([&] { return presses > 0; });
    EXPECT_EQ(presses, 1);
}

// Other key codes for the same places (the xfree86 set puts Up on 98, evdev
// on 111, and has no F18): the combinations held move with their keys.
TEST_F(LinuxHotKeysTest, HeldCombinationsFollowTheKeymapWhenItChanges)
{
    const std::uint8_t modifiers = EffectShortcut::defaultShortcut().modifiers.rawValue;
    const std::uint16_t mask = KeyMap::modifierMask(modifiers);
    constexpr xcb_keycode_t kUpEvdev = 111;
    constexpr xcb_keycode_t kUpXfree86 = 98;
    constexpr xcb_keycode_t kF18Evdev = 196;

    HotKey up(*system_, HotKey::kPlayEffectId, "Play effect");
    HotKey f18(*system_, HotKey::kCoverEscapeId, "F18");
    int ups = 0;
    up.onPress = [&] { ++ups; };
    ASSERT_TRUE(up.registerKey(126, modifiers));
    ASSERT_TRUE(f18.registerKey(79, modifiers));
    OtherXClient other(display_->name());
    ASSERT_FALSE(other.canGrab(kUpEvdev, mask));
    ASSERT_FALSE(other.canGrab(kF18Evdev, mask));

    ASSERT_TRUE(setxkbmap({QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-keycodes"),
        QStringLiteral("xfree86")}));
    pump([&] { return !other.canGrab(kUpXfree86, mask); });
    EXPECT_FALSE(other.canGrab(kUpXfree86, mask));
    // The old key codes are given back; F18 has no key to hold now.
    EXPECT_TRUE(other.canGrab(kUpEvdev, mask));
    EXPECT_TRUE(other.canGrab(kF18Evdev, mask));

    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+Up")));
    pump([&] { return ups > 0; });
    EXPECT_EQ(ups, 1);

    // Back again, F18 is held once more.
    ASSERT_TRUE(setxkbmap({QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-keycodes"),
        QStringLiteral("evdev+aliases(qwerty)")}));
    pump([&] { return !other.canGrab(kF18Evdev, mask); });
    EXPECT_FALSE(other.canGrab(kF18Evdev, mask));
    EXPECT_FALSE(other.canGrab(kUpEvdev, mask));
    EXPECT_TRUE(other.canGrab(kUpXfree86, mask));
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+super+Up")));
    pump([&] { return ups > 1; });
    EXPECT_EQ(ups, 2);
}

} // namespace
} // namespace quillet
