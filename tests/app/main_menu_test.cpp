/*
 * Builds the main menu from a controller over the harness's model and checks it two ways: its
 * contents against a fixed table, and its behaviour through key events sent to real widgets. The
 * fixture makes the menu before each test body runs. Its key helper shows and activates a window,
 * sends the events and drains the queue, so assertions read settled state. Commands are then read
 * back from the harness's log.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "app/main_menu.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using testing::AppHarness;
using testing::commandsOf;

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : controller(*harness.model) { menu = controller.makeMenu(); }

    // A key pressed in a text field of an active window of ours.
    void press(QWidget& window, QKeyCombination key)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        // Without a focused child the window itself gets the events, as in the Ctrl+W test, whose
        // window holds no field.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // Qt offers a key to the focused widget as a ShortcutOverride before it treats it as a
        // shortcut; the press must come second to keep that order.
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(target, &override);
        QKeyEvent down(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(target, &down);
        testing::drainEvents();
    }

    // Declared before the controller, which is constructed from this harness's model and must be
    // destroyed before it.
    AppHarness harness;
    MainMenuController controller;
    MainMenuController::Menu menu;
};

TEST_F(MainMenuTest, TheMenuHasTheApplicationEditAndWindowItemsInOrder)
{
    // A pair of empty strings expects an item with neither title nor shortcut, such as the one
    // between Settings and Quit Quillet.
    struct Row {
        const char* submenu;
        std::vector<std::pair<const char*, const char*>> items;
    };
    const std::vector<Row> expected {
        {"Quillet", {{"Settings", "Ctrl+,"}, {"", ""}, {"Quit Quillet", "Ctrl+Q"}}},
        {"Edit",
            {{"Undo", "Ctrl+Z"}, {"Redo", "Ctrl+Shift+Z"}, {"", ""}, {"Cut", "Ctrl+X"}, {"Copy", "Ctrl+C"},
                {"Paste", "Ctrl+V"}, {"Select All", "Ctrl+A"}}},
        {"Window", {{"Minimize", "Ctrl+M"}, {"Close", "Ctrl+W"}}},
    };
    // Asserted rather than expected, because the loops below index the menu by the table's sizes.
    ASSERT_EQ(menu.submenus.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(menu.submenus[s].title, QString::fromUtf8(expected[s].submenu));
        ASSERT_EQ(menu.submenus[s].items.size(), expected[s].items.size()) << expected[s].submenu;
        for (std::size_t i = 0; i < expected[s].items.size(); ++i) {
            const auto& item = menu.submenus[s].items[i];
            EXPECT_EQ(item.title, QString::fromUtf8(expected[s].items[i].first));
            EXPECT_EQ(item.shortcut.toString(), QString::fromUtf8(expected[s].items[i].second));
        }
    }
    EXPECT_EQ(menu.windowsMenu, QStringLiteral("Window"));
}

TEST_F(MainMenuTest, CtrlQInAnyOfOurWindowsQuitsThroughTheQuitCommand)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    field->setFocus();
    press(window, Qt::ControlModifier | Qt::Key_Q);
    // Comparing the whole list also catches a key handled twice, once for the override and once
    // for the press.
    EXPECT_EQ(commandsOf(harness.log), (std::vector<std::string> {"quit"}));
    EXPECT_EQ(harness.terminations, 1);
}

TEST_F(MainMenuTest, CtrlCommaOpensTheSettingsAndTheEditKeysStayWithTheTextField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    field->setFocus();
    field->setText(QStringLiteral("abc"));
    press(window, Qt::ControlModifier | Qt::Key_A);
    // Select All is a menu item too, yet the field handles the key and no command is logged.
    EXPECT_TRUE(commandsOf(harness.log).empty());
    EXPECT_EQ(field->selectedText(), QStringLiteral("abc"));
    press(window, Qt::ControlModifier | Qt::Key_Comma);
    EXPECT_EQ(commandsOf(harness.log), (std::vector<std::string> {"openSettings"}));
}

TEST_F(MainMenuTest, CtrlWClosesOrdinaryWindowsButNeverAnIsland)
{
    QWidget window;
    press(window, Qt::ControlModifier | Qt::Key_W);
    EXPECT_FALSE(window.isVisible());

    QWidget tool(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    tool.show();
    // The close action is given its target directly here, so the result depends on the window
    // alone and not on key routing.
    controller.perform(MainMenuController::Action::close, &tool);
    EXPECT_TRUE(tool.isVisible());
    EXPECT_TRUE(commandsOf(harness.log).empty());
}

} // namespace
} // namespace quillet
