// The play-effect shortcut on a real X server: the grab, a held key, keys
// this keyboard does not have, and recording giving the key up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "preferences/preferences.h"
#include "core/key_map.h"
#include "platform/fake/log_capture.h"
#include "platform/linux/linux_hot_keys.h"
#include "signals/play_effect_shortcut.h"
#include "tests/platform/hot_keys_display_support.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using testing::OtherXClient;

// The stored modifier bits translated to an X mask, so that another client can ask for exactly the
// combination the shortcut should hold.
const std::uint16_t kDefaultMask = KeyMap::modifierMask(EffectShortcut::defaultShortcut().modifiers.rawValue);

class PlayEffectShortcutX11 : public testing::HotKeysOnDisplay {
protected:
    PlayEffectShortcutX11() : HotKeysOnDisplay(10) {}

    // Stores the text before Preferences is built and starts the shortcut right away, so the grab
    // or its refusal is settled when this returns. A test may call it again with another text.
    void open(const QString& storedText)
    {
        settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        settings_->setValue(QStringLiteral("playEffectShortcut"), storedText);
        preferences_ = std::make_unique<Preferences>(*settings_);
        shortcut_ = std::make_unique<PlayEffectShortcut>(*preferences_, *system_);
        shortcut_->onPress = [this] { ++presses_; };
        shortcut_->start();
    }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<PlayEffectShortcut> shortcut_;
    int presses_ = 0;
};

TEST_F(PlayEffectShortcutX11, AKeyHeldDownIsOnePress)
{
    LogCapture log;
    open(QStringLiteral("14:11"));
    ASSERT_FALSE(shortcut_->isRefused());
    // Repeats quickly, so two seconds held would be dozens of presses.
    ASSERT_TRUE(display_->run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                                         QStringLiteral("100"), QStringLiteral("40")}));
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+super+e")}));
    QElapsedTimer held;
    held.start();
    // Both queues need serving, Qt's own and that of the hot keys. With a 100 ms delay and 40
    // repeats a second, two seconds would bring about 76 extra presses if repeats were counted.
    while (held.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        system_->processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super+e")}));
    // The condition is never true, so this waits its full time and gives a stray press the chance
    // to show up before the count is checked.
    pump([] { return false; });
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(log.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("Play effect: the key press arrived")});

    // Released and pressed again, it is a new press.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+e")}));
    pump([this] { return presses_ > 1; });
    EXPECT_EQ(presses_, 2);
}

TEST_F(PlayEffectShortcutX11, KeysThisKeyboardLacksGrabNothingAndAreRefused)
{
    // The modifiers are the acceptable 11 in each text, so the refusal can only come from the key.
    for (const char* text : {"128:11", "65535:11", "255:11", "52:11"}) {
        SCOPED_TRACE(text);
        open(QString::fromLatin1(text));
        EXPECT_TRUE(shortcut_->isRefused());
        EXPECT_FALSE(shortcut_->hotKey().isRegistered());
        // Not one key with these modifiers is ours: another client gets them all.
        OtherXClient other(display_->name());
        // Key code 0 means any key in an X grab. The server refuses such a grab if another client
        // holds even one key with these modifiers, so success shows that nothing was taken.
        EXPECT_TRUE(other.canGrab(0, kDefaultMask));
    }
}

TEST_F(PlayEffectShortcutX11, BareKeysFromADamagedStoreAreNeverGrabbed)
{
    for (const char* text : {"14:0", "53:0", "14:4"}) {
        SCOPED_TRACE(text);
        open(QString::fromLatin1(text));
        EXPECT_TRUE(shortcut_->isRefused());
        OtherXClient other(display_->name());
        // The stored texts have no modifier or only Shift, so both masks are tried, each with any
        // key.
        EXPECT_TRUE(other.canGrab(0, 0));
        EXPECT_TRUE(other.canGrab(0, KeyMap::kShiftMask));
    }
}

TEST_F(PlayEffectShortcutX11, RecordingLetsTheCombinationGoAndItsEndTakesItBack)
{
    open(QStringLiteral("14:11"));
    OtherXClient other(display_->name());
    // Key codes depend on the keyboard mapping, so the code for the letter is looked up on this
    // display.
    const xcb_keycode_t e = other.keycode('e');
    EXPECT_FALSE(other.canGrab(e, kDefaultMask));

    shortcut_->setRecording(true);
    EXPECT_TRUE(other.canGrab(e, kDefaultMask));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+e")}));
    // While recording, the press must not reach onPress, so the full wait is used here too.
    pump([] { return false; });
    EXPECT_EQ(presses_, 0);

    shortcut_->setRecording(false);
    EXPECT_FALSE(other.canGrab(e, kDefaultMask));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+e")}));
    pump([this] { return presses_ > 0; });
    EXPECT_EQ(presses_, 1);
}

TEST_F(PlayEffectShortcutX11, ACombinationAnotherProgramHoldsIsRefused)
{
    OtherXClient holder(display_->name());
    const xcb_keycode_t e = holder.keycode('e');
    // Held by the other client for the rest of the test.
    xcb_connection_t* c = xcb_connect(display_->name().constData(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The checked request waits for the server's verdict, so the grab stands before open() tries
    // for the same keys. The result is an error block or null, and freeing it is up to the caller.
    std::free(xcb_request_check(
        c, xcb_grab_key_checked(c, 0, root, kDefaultMask, e, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));

    open(QStringLiteral("14:11"));
    EXPECT_TRUE(shortcut_->isRefused());
    // The server drops a client's grabs when its connection closes. The shortcut does not learn of
    // that, so it stays refused until something makes it try again.
    xcb_disconnect(c);
    // Re-recording the same combination once the other program let go holds it.
    shortcut_->setRecording(true);
    shortcut_->setRecording(false);
    EXPECT_FALSE(shortcut_->isRefused());
}

} // namespace
} // namespace quillet
