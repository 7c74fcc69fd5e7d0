/*
 * Drives the shortcut recorder row with simulated keys and clicks and checks what follows from
 * them. Starting to record makes PlayEffectShortcut give up its hot key; a typed combination is
 * then either refused with a message while recording goes on, or stored through Preferences and
 * held again. Most tests therefore compare the row's texts, the stored value and the fake's held
 * keys. Combinations are written as key and modifiers, so "40:11" is K with Ctrl, Alt and Super.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "preferences/preferences.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/fake/fake_key_layout.h"
#include "platform/fake/fake_system_shortcuts.h"
#include "settings/shortcut_recorder_row.h"
#include "signals/play_effect_shortcut.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using M = EffectShortcut::Modifiers;
using R = EffectShortcut::Refusal;

// The row in a window with a field before and after it, over a store in a
// throwaway file and the fake hot keys.
struct Rig {
    // The shortcut is started before the row is built. The window has to be shown and active
    // before the record button takes the focus, because type() sends keys to the application's
    // focus widget.
    Rig()
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        preferences = std::make_unique<Preferences>(*settings);
        shortcut = std::make_unique<PlayEffectShortcut>(*preferences, hotKeys);
        shortcut->start();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        // The window owns the row and both fields as their parent, so the plain pointers kept in
        // the rig are never deleted by hand.
        row = new ShortcutRecorderRow(*preferences, *shortcut, &keyLayout, &desktop, window.get());
        after = new QLineEdit(window.get());
        layout->addWidget(before);
        layout->addWidget(row);
        layout->addWidget(after);
        window->resize(420, 140);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        row->recordButton()->setFocus();
        QApplication::processEvents();
    }

    // A key as the user types it: to whatever has the keyboard.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Asked anew for each key, since a key may move the focus. Without a focus widget the
        // window gets the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
    }
    // Goes through Preferences, which gives "14:11" in a fresh rig. storedText() reads the raw
    // entry instead, where a removed shortcut appears as "none".
    std::optional<std::string> stored() const
    {
        const auto s = preferences->playEffectShortcut();
        return s ? std::optional(s->text()) : std::nullopt;
    }
    std::string storedText() const { return settings->value(QStringLiteral("playEffectShortcut")).toString().toStdString(); }

    // The order of these members matters, as they are destroyed from last to first. The window
    // goes before the shortcut, the fakes and the preferences its row was given, the settings go
    // after the preferences that use them, and the directory goes last.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    FakeHotKeys hotKeys;
    FakeKeyLayout keyLayout;
    FakeSystemShortcuts desktop;
    std::unique_ptr<PlayEffectShortcut> shortcut;
    std::unique_ptr<QWidget> window;
    QLineEdit* before = nullptr;
    ShortcutRecorderRow* row = nullptr;
    QLineEdit* after = nullptr;
};

// Together these make the modifier value 11 in the stored text. Qt's Meta is the Super key here.
const Qt::KeyboardModifiers kCtrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

TEST(ShortcutRecorderRow, ShowsTheStoredShortcutAndItsTexts)
{
    Rig rig;
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Ctrl+Alt+Super+E"));
    EXPECT_EQ(rig.row->accessibleValue(), QStringLiteral("Control Alt Super E"));
    EXPECT_TRUE(rig.row->removeButton()->isVisible());
    EXPECT_TRUE(rig.row->message().isEmpty());
    // isVisible() is true only if the parents are shown too, so these checks rely on the rig
    // having shown its window.
    EXPECT_FALSE(rig.row->messageLabel()->isVisible());
    EXPECT_GE(rig.row->recordButton()->width(), 112);
    EXPECT_EQ(rig.row->recordButton()->accessibleName(), QStringLiteral("Play effect shortcut"));
    EXPECT_EQ(rig.row->recordButton()->accessibleDescription(),
        QStringLiteral("Records a new shortcut. Escape keeps the old one, Delete removes it."));
    EXPECT_EQ(rig.row->removeButton()->accessibleName(), QStringLiteral("Remove Shortcut"));
    EXPECT_EQ(rig.row->removeButton()->toolTip(), QStringLiteral("Remove Shortcut"));
    // Asks for what a screen reader would get, to prove that the spoken value reaches the
    // accessibility interface and not just the row's own getter.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(rig.row->recordButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Value), QStringLiteral("Control Alt Super E"));
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Play effect shortcut"));
    EXPECT_EQ(rig.row->findChildren<QLabel*>().front()->text(), QStringLiteral("Play effect"));
    testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_stored"));

    // Named after the layout in force.
    rig.keyLayout.typed[14] = "é";
    // Set in the preferences without any recording: the button must follow a change made
    // elsewhere.
    rig.preferences->setPlayEffectShortcut(EffectShortcut {49, {M::control | M::shift}});
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Ctrl+Shift+Space"));
}

TEST(ShortcutRecorderRow, ATakenCombinationIsStoredAndHeld)
{
    Rig rig;
    QTest::mouseClick(rig.row->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(rig.row->isRecording());
    EXPECT_TRUE(rig.shortcut->isRecording());
    EXPECT_TRUE(rig.hotKeys.held().empty()); // given up while recording
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Type Shortcut"));
    EXPECT_EQ(rig.row->accessibleValue(), QStringLiteral("Type Shortcut"));
    EXPECT_FALSE(rig.row->removeButton()->isVisible());
    testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_recording"));

    rig.type(Qt::Key_K, kCtrlAltSuper);
    EXPECT_FALSE(rig.row->isRecording());
    // Key 40 is K here, and 11 stands for the three modifiers.
    EXPECT_EQ(rig.storedText(), "40:11");
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Ctrl+Alt+Super+K"));
    // Exactly one entry: the new combination is held and the old 14:11 was not taken back.
    EXPECT_EQ(rig.hotKeys.held(), (std::vector<HotKeyCombination> {{40, 11}}));
    EXPECT_TRUE(rig.row->message().isEmpty());
}

TEST(ShortcutRecorderRow, HeldModifiersShowWhileRecordingAndARefusalKeepsRecording)
{
    Rig rig;
    rig.row->startRecording();
    QWidget* focus = QApplication::focusWidget();
    // The modifier argument is the state before the key itself counts, so Alt is pressed with
    // none, and Shift with Alt already down.
    QTest::keyPress(focus, Qt::Key_Alt, Qt::NoModifier);
    QTest::keyPress(focus, Qt::Key_Shift, Qt::AltModifier);
    EXPECT_EQ(rig.row->held(), (M {M::option | M::shift}));
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Alt+Shift"));
    testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_held"));
    // Alt and Shift alone are not enough for a shortcut, so P is refused, the message appears and
    // the recording goes on.
    QTest::keyClick(focus, Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.row->refusal(), R::needsCommandOrControl);
    EXPECT_EQ(rig.row->message(), QStringLiteral("Add Ctrl or Super"));
    EXPECT_TRUE(rig.row->messageLabel()->isVisible());
    EXPECT_TRUE(rig.row->isRecording());
    testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_refused"));
    // Released in reverse order, again with the state before each release. With nothing held, the
    // button returns to its prompt although the refusal did not end the recording.
    QTest::keyRelease(focus, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Type Shortcut"));
    EXPECT_EQ(rig.stored(), "14:11");

    // The next press is tried afresh.
    rig.type(Qt::Key_J, kCtrlAltSuper);
    EXPECT_FALSE(rig.row->isRecording());
    EXPECT_EQ(rig.stored(), "38:11");
    EXPECT_TRUE(rig.row->message().isEmpty());
}

TEST(ShortcutRecorderRow, RefusalsAndTheirMessages)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        R refusal;
        const char* message;
    };
    // Alt+F4 is told apart from the system's keys: lacking Ctrl and Super, it gets the request to
    // add one. The last case depends on the desktop list filled in below, where key 40 with
    // command is Super+K.
    const Case cases[] = {
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, R::usedByQuillet, "Quillet uses this shortcut"},
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, R::usedByQuillet, "Quillet uses this shortcut"},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, R::usedByMacOS, "The system uses this shortcut"},
        {"Ctrl+Alt+T", Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, R::usedByMacOS,
            "The system uses this shortcut"},
        {"Ctrl+Alt+F2", Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier, R::usedByMacOS,
            "The system uses this shortcut"},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier, R::needsCommandOrControl, "Add Ctrl or Super"},
        {"Ctrl+Backspace... with Alt", Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier, R::usedByMacOS,
            "The system uses this shortcut"},
        {"the desktop's Super+K", Qt::Key_K, Qt::MetaModifier, R::usedByMacOS, "The system uses this shortcut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no refusal, recording or stored value carries over to the
        // next.
        Rig rig;
        rig.desktop.list = {{40, {M::command}}};
        // A menu item of the program on the same key never acts on it.
        int quits = 0;
        auto* quit = new QAction(rig.window.get());
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        // An application-wide shortcut fires whichever widget has the focus, so the count stays at
        // 0 only if the recording row takes Ctrl+Q first.
        quit->setShortcutContext(Qt::ApplicationShortcut);
        rig.window->addAction(quit);
        QObject::connect(quit, &QAction::triggered, [&] { ++quits; });

        rig.row->startRecording();
        rig.type(c.key, c.modifiers);
        EXPECT_EQ(rig.row->refusal(), c.refusal);
        EXPECT_EQ(rig.row->message(), QString::fromUtf8(c.message));
        // A refusal leaves two things alone: the recording goes on, and the old combination stays
        // stored.
        EXPECT_TRUE(rig.row->isRecording());
        EXPECT_EQ(rig.stored(), "14:11");
        EXPECT_EQ(quits, 0);
        // No key may slip through to the neighbouring fields as text.
        EXPECT_EQ(rig.before->text(), QString());
        EXPECT_EQ(rig.after->text(), QString());
    }
}

TEST(ShortcutRecorderRow, EscapeKeepsDeleteRemovesTabMovesOn)
{
    {
        Rig rig;
        rig.row->startRecording();
        rig.type(Qt::Key_Escape);
        EXPECT_FALSE(rig.row->isRecording());
        EXPECT_EQ(rig.stored(), "14:11");
        // The old combination, given up when recording began, is held again.
        EXPECT_EQ(rig.hotKeys.held(), (std::vector<HotKeyCombination> {{14, 11}}));
    }
    for (Qt::Key deleteKey : {Qt::Key_Backspace, Qt::Key_Delete}) {
        Rig rig;
        rig.row->startRecording();
        rig.type(deleteKey);
        EXPECT_FALSE(rig.row->isRecording());
        // Removal is written as a word of its own. A fresh store yields 14:11, so a missing entry
        // could not be told from a shortcut never changed.
        EXPECT_EQ(rig.storedText(), "none");
        EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Record Shortcut"));
        EXPECT_EQ(rig.row->accessibleValue(), QStringLiteral("None"));
        EXPECT_FALSE(rig.row->removeButton()->isVisible());
        EXPECT_TRUE(rig.hotKeys.held().empty());
        // Both keys end in the same picture, so one is enough.
        if (deleteKey == Qt::Key_Backspace)
            testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_none"));
    }
    {
        Rig rig;
        rig.row->startRecording();
        // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still set.
        rig.type(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(rig.row->isRecording());
        EXPECT_EQ(QApplication::focusWidget(), rig.before); // the focus moved back
        EXPECT_EQ(rig.stored(), "14:11");
    }
    {
        Rig rig;
        rig.row->startRecording();
        // Delete with a modifier is tried as a shortcut.
        rig.type(Qt::Key_Delete, Qt::ControlModifier | Qt::MetaModifier);
        EXPECT_FALSE(rig.row->isRecording());
        // Key 117 with Ctrl and Super; without Alt the modifiers come to 9 instead of 11. Only a
        // bare Delete removes the shortcut.
        EXPECT_EQ(rig.stored(), "117:9");
    }
}

TEST(ShortcutRecorderRow, AClickOrAnotherWindowEndsTheRecordingAndTheRecordButtonStartsAgain)
{
    Rig rig;
    rig.row->startRecording();
    rig.type(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(rig.row->refusal());
    // A click elsewhere in the same window ends the recording and clears the refusal as well,
    // unlike the change of window further down.
    QTest::mouseClick(rig.after, Qt::LeftButton);
    EXPECT_FALSE(rig.row->isRecording());
    EXPECT_FALSE(rig.row->refusal());
    EXPECT_EQ(rig.hotKeys.held(), (std::vector<HotKeyCombination> {{14, 11}}));

    // A press on the record button while recording: a new recording, cleared.
    rig.row->startRecording();
    rig.type(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(rig.row->refusal());
    QTest::mouseClick(rig.row->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.row->isRecording());
    EXPECT_FALSE(rig.row->refusal());

    // Another window takes the keyboard: the refusal stays, the key comes back.
    rig.type(Qt::Key_Q, Qt::ControlModifier);
    // Declared after the rig, so it is destroyed before it.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.activateWindow();
    QApplication::processEvents();
    { EXPECT_EQ(QGuiApplication::focusWindow(), other.windowHandle());
        EXPECT_FALSE(rig.row->isRecording());
        EXPECT_EQ(rig.row->refusal(), R::usedByQuillet);
        EXPECT_EQ(rig.hotKeys.held(), (std::vector<HotKeyCombination> {{14, 11}}));
    }

    // The row going away ends it too.
    rig.window->activateWindow();
    // The row's window needs the keyboard back before another recording can start in it.
    QApplication::setActiveWindow(rig.window.get());
    rig.row->startRecording();
    rig.row->hide();
    EXPECT_FALSE(rig.row->isRecording());
    // Checked on the shortcut as well as the row: if it still believed a recording was on, the hot
    // key would stay given up.
    EXPECT_FALSE(rig.shortcut->isRecording());
}

TEST(ShortcutRecorderRow, TheHotKeyRefusalShowsUntilRecordingClearsIt)
{
    Rig rig;
    // Set before the preference changes, because that change is what makes the shortcut try to
    // hold the new combination. The modifier value 11 is the same as kCtrlAltSuper.
    rig.hotKeys.failing = HotKeyError::taken;
    rig.preferences->setPlayEffectShortcut(EffectShortcut {40, {11}});
    ASSERT_TRUE(rig.shortcut->isRefused());
    EXPECT_EQ(rig.row->message(), QStringLiteral("Another app may be using this shortcut"));
    EXPECT_TRUE(rig.row->messageLabel()->isVisible());
    testing::saveRender(testing::renderWidget(*rig.window, Qt::white), QStringLiteral("shortcut_row_taken"));

    rig.row->startRecording();
    // The fake still fails at this point; starting to record is what clears the message.
    EXPECT_TRUE(rig.row->message().isEmpty());
    // The other program let go: the same combination again is held.
    rig.hotKeys.failing.reset();
    // The store already holds 40:11, so the typed key changes no value. The shortcut must still
    // try to hold it again, or the refusal would stay.
    rig.type(Qt::Key_K, kCtrlAltSuper);
    EXPECT_FALSE(rig.shortcut->isRefused());
    EXPECT_TRUE(rig.row->message().isEmpty());
    EXPECT_EQ(rig.hotKeys.held(), (std::vector<HotKeyCombination> {{40, 11}}));
}

TEST(ShortcutRecorderRow, ABareKeyFromADamagedStoreAsksForCtrlOrSuper)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    // Key 53 without modifiers, written before Preferences and the shortcut exist so that they
    // meet it at their start. The rig cannot be used here, as it begins with an empty store.
    settings.setValue(QStringLiteral("playEffectShortcut"), QStringLiteral("53:0"));
    Preferences preferences(settings);
    FakeHotKeys hotKeys;
    PlayEffectShortcut shortcut(preferences, hotKeys);
    shortcut.start();
    // Neither a key layout nor a desktop list is given; the row must manage without both and still
    // name the key.
    ShortcutRecorderRow row(preferences, shortcut, nullptr, nullptr);
    // A key without modifiers is shown in the row but not held as a hot key.
    EXPECT_TRUE(hotKeys.held().empty());
    EXPECT_EQ(row.message(), QStringLiteral("Add Ctrl or Super"));
    EXPECT_EQ(row.recordButton()->text(), QStringLiteral("⎋"));
}

TEST(ShortcutRecorderRow, TheRemoveButtonRemoves)
{
    Rig rig;
    rig.row->startRecording();
    rig.type(Qt::Key_Q, Qt::ControlModifier);
    // Ending the recording by this call keeps the refusal, which gives the remove button something
    // to clear besides the stored shortcut.
    rig.row->stopRecording();
    ASSERT_TRUE(rig.row->refusal()); // stays after the recording ended this way
    QTest::mouseClick(rig.row->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(rig.row->refusal());
    EXPECT_EQ(rig.storedText(), "none");
    EXPECT_FALSE(rig.row->removeButton()->isVisible());
    EXPECT_TRUE(rig.hotKeys.held().empty());
}

TEST(ShortcutRecorderRow, NativeKeysAreReadByPlaceInTheLayout)
{
    Rig rig;
    // The key right of T types z here; it is still key code 16 and named Z.
    rig.keyLayout.natives[29] = 16;
    rig.keyLayout.typed[16] = "z";
    rig.row->startRecording();
    // Built by hand because QTest::keyClick takes no native code. The 29 is the scan code,
    // followed by zeros for the native key and modifiers.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, kCtrlAltSuper, 29, 0, 0, QStringLiteral("z"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    // The stored 16 comes from the key's place, 29, through the layout's table; the letter only
    // serves to name it on the button.
    EXPECT_EQ(rig.stored(), "16:11");
    EXPECT_EQ(rig.row->recordButton()->text(), QStringLiteral("Ctrl+Alt+Super+Z"));
}

} // namespace
} // namespace quillet
