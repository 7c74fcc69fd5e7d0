// The recorder row in a real window on an X server with a window manager:
// while it records, the stored combination reaches it as a key press instead
// of the global grab, and what it takes is grabbed at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

#include "preferences/preferences.h"
#include "platform/linux/linux_hot_keys.h"
#include "platform/linux/xkb_key_layout.h"
#include "settings/shortcut_recorder_row.h"
#include "signals/play_effect_shortcut.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// Tells the two roles of this binary apart: the parent test hands this name to the child run, and
// the RecorderRowOnDisplay tests skip unless the variable reads "1".
constexpr const char* kChildSwitch = "QUILLET_RECORDER_ON_DISPLAY";

// Waits for xdotool to exit. A program that can't be started or that crashes gives a negative
// result, so it counts as false like any nonzero exit code. True doesn't mean that the input has
// been handled here yet, so callers wait with becomes() afterwards.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

TEST(RecorderRowOnDisplay, TakesTheKeysWhileRecording)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a display of its own, from the test below";
    // Order matters from here on: objects are destroyed in reverse, so the window and its row go
    // first, while the preferences, layout and shortcut they refer to still exist.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    Preferences preferences(settings);
    LinuxHotKeys hotKeys;
    XkbKeyLayout layout;
    PlayEffectShortcut shortcut(preferences, hotKeys);
    // Counts only what arrives through the global grab, which is how the test tells it from a key
    // press that reached the row.
    int presses = 0;
    shortcut.onPress = [&] { ++presses; };
    shortcut.start();
    ASSERT_TRUE(shortcut.hotKey().isRegistered());

    QWidget window;
    auto* box = new QVBoxLayout(&window);
    auto* row = new ShortcutRecorderRow(preferences, shortcut, &layout, nullptr, &window);
    box->addWidget(row);
    window.resize(360, 80);
    window.show();
    window.activateWindow();
    // activateWindow() is just a request to the window manager. Keys sent before the focus has
    // really arrived would miss the row.
    ASSERT_TRUE(becomes([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    row->recordButton()->setFocus();

    // The stored combination comes in as a key press: the row takes it again.
    row->startRecording();
    // Starting a recording has to release the grab. While it is held, the X server gives the
    // combination to the grab and not to the focused window.
    ASSERT_FALSE(shortcut.hotKey().isRegistered());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+e")}));
    ASSERT_TRUE(becomes([&] { return !row->isRecording(); }));
    // Still zero: the row took the combination and the shortcut didn't fire. The stored value is
    // the same as before, yet the grab must come back even without a change.
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(preferences.playEffectShortcut(), EffectShortcut::defaultShortcut());
    EXPECT_TRUE(shortcut.hotKey().isRegistered());

    // A new one, read by its place on the keyboard, is grabbed at once.
    row->startRecording();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+k")}));
    ASSERT_TRUE(becomes([&] { return !row->isRecording(); }));
    EXPECT_EQ(settings.value(QStringLiteral("playEffectShortcut")).toString(), QStringLiteral("40:11"));
    EXPECT_EQ(row->recordButton()->text(), QStringLiteral("Ctrl+Alt+Super+K"));
    ASSERT_TRUE(shortcut.hotKey().isRegistered());
    // The same keys again, now with no recording running, go to the new grab and raise presses
    // from 0 to 1.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+k")}));
    EXPECT_TRUE(becomes([&] { return presses == 1; }));

    // A refused one keeps recording, with its message.
    row->startRecording();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    // A refusal leaves the recording on, so the wait is for the refusal and not for the end of
    // recording. Escape then ends it, and the setting still holds the text from the second
    // recording.
    ASSERT_TRUE(becomes([&] { return row->refusal().has_value(); }));
    EXPECT_EQ(row->message(), QStringLiteral("Quillet uses this shortcut"));
    EXPECT_TRUE(row->isRecording());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(becomes([&] { return !row->isRecording(); }));
    EXPECT_EQ(settings.value(QStringLiteral("playEffectShortcut")).toString(), QStringLiteral("40:11"));
}

TEST(RecorderRowOnDisplay, AClickInAWindowWithoutTheKeyboardStartsARecordingThatLasts)
{
    if (qEnvironmentVariable(kChildSwitch) != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a display of its own, from the test below";
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    Preferences preferences(settings);
    LinuxHotKeys hotKeys;
    PlayEffectShortcut shortcut(preferences, hotKeys);
    shortcut.start();

    QWidget window;
    auto* box = new QVBoxLayout(&window);
    // The layout may be null here because this test sends no key to the row.
    auto* row = new ShortcutRecorderRow(preferences, shortcut, nullptr, nullptr, &window);
    box->addWidget(row);
    window.setGeometry(40, 40, 360, 80);
    window.show();
    QWidget other;
    other.setGeometry(40, 300, 200, 100);
    other.show();
    other.activateWindow();
    // The other window must hold the keyboard first, or the click below would involve no change of
    // focus.
    ASSERT_TRUE(becomes([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }));

    // The window manager hands the keyboard over with the click: that is no
    // window leaving it.
    ASSERT_TRUE(becomes([&] { return row->recordButton()->isVisible(); }));
    // xdotool moves the pointer in screen coordinates, so the button's centre is mapped from where
    // the window really ended up.
    const QPoint at = row->recordButton()->mapToGlobal(row->recordButton()->rect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(becomes([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    ASSERT_TRUE(becomes([&] { return row->isRecording(); }));
    // A wait that is meant to run out: the recording must not stop during the whole limit of 500,
    // which catches a late focus event that would cancel it.
    EXPECT_FALSE(becomes([&] { return !row->isRecording(); }, 500));
    EXPECT_FALSE(shortcut.hotKey().isRegistered());

    // Another window taking the keyboard ends it.
    other.activateWindow();
    EXPECT_TRUE(becomes([&] { return !row->isRecording(); }));
    // Ending without a new combination also restores the grab, so the stored shortcut works again.
    EXPECT_TRUE(shortcut.hotKey().isRegistered());
}

// The parent half: it starts a private display with a window manager and runs this same binary
// there, limited to the two tests above.
TEST(ShortcutRecorderRowX11, RecordsFromARealKeyboard)
{
    // In the child this test has nothing to do, and going on would start another display from
    // inside the first.
    if (qEnvironmentVariable(kChildSwitch) == QStringLiteral("1"))
        GTEST_SKIP();
    for (const char* tool : {"Xvfb", "xdotool", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("RecorderRowOnDisplay.*"), kChildSwitch);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // Exit code 0 alone proves little, since skipped tests also give it. The count must be raised
    // when a RecorderRowOnDisplay test is added.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << output;
    EXPECT_FALSE(child.output.contains(QStringLiteral("SKIPPED"))) << output;
}

} // namespace
} // namespace quillet
