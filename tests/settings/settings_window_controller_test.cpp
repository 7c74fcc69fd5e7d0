/*
 * Exercises SettingsWindowController without a window manager's part in it: the frame it restores
 * and saves, the pane it remembers, its history, its title and whether it counts as visible. The
 * fixture's settings and preferences outlive each controller, so a second controller in one test
 * stands for the next run of the program. Values meant to be restored are therefore written before
 * the controller is built, and the saved ones are read back from the same store.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

#include "platform/fake/log_capture.h"
#include "settings/settings_root_view.h"
#include "settings/settings_window_controller.h"
#include "tests/settings/settings_rig_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using P = SettingsPane;

class SettingsWindowControllerTest : public ::testing::Test {
protected:
    SettingsRig rig;
    LogCapture log;
    // Reads the store itself, not the controller, so it also works after the controller is gone.
    // It is empty when no frame was saved.
    QString savedFrame() { return rig.settings.value(SettingsWindowController::kFrameKey).toString(); }
};

// The text holds x, y, width and height. A size below the minimum is raised with the corner left
// in place, so 600 by 300 at 100,120 becomes 680 by 440 at 100,120. The screens are passed in,
// which lets two side by side be tested on any machine.
TEST(SettingsWindowFrame, ASavedFrameIsGrownAndMustStillBeOnAScreen)
{
    const std::vector<QRect> screens {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)};
    struct Case {
        QString saved;
        std::optional<QRect> frame;
    };
    // At a width of 700, an x of -500 leaves 200 px on the left screen and is accepted, while -600
    // leaves 100 px and is not. A y of 1060 leaves only 20 px above the lower edge at 1080. A
    // width of 0 or -700 is refused outright rather than raised to the minimum, and so is an
    // absurdly large one.
    const Case cases[] = {
        {"100 120 900 700", QRect(100, 120, 900, 700)},
        {"100 120 600 300", QRect(100, 120, 680, 440)},
        {"2000 50 700 500", QRect(2000, 50, 700, 500)},
        {"-500 40 700 500", QRect(-500, 40, 700, 500)}, // 200 px still on the left screen
        {"-600 40 700 500", std::nullopt}, // 80 px: too little to grab
        {"5000 5000 700 500", std::nullopt}, // a screen since unplugged
        {"100 1060 700 500", std::nullopt},
        {"", std::nullopt},
        {"1 2 3", std::nullopt},
        {"a b c d", std::nullopt},
        {"10 10 0 500", std::nullopt},
        {"10 10 -700 500", std::nullopt},
        {"10 10 99999999 500", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsWindowController::restoredFrame(c.saved, screens), c.frame) << c.saved.toStdString();
}

TEST_F(SettingsWindowControllerTest, AFirstRunOpensCentredAtTheStandardSizeOnGeneral)
{
    SettingsWindowController controller(rig.context());
    QWidget& window = *controller.window();
    EXPECT_EQ(window.size(), SettingsWindowController::kStandardSize);
    EXPECT_EQ(window.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(window.minimumSize(), SettingsWindowController::kMinimumSize);
    EXPECT_EQ(controller.pane(), P::general);
    // The pane a run starts on is not a step the user took, so there is nothing to go back to.
    EXPECT_TRUE(controller.navigation().history().backStack.empty());
    // Building the controller creates the window but does not show it; that takes show().
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(controller.isWindowVisible());
    EXPECT_EQ(window.windowTitle(), "General");
    // Smaller than the minimum both ways, so the widget itself holds the size at the minimum.
    window.resize(500, 300);
    EXPECT_EQ(window.size(), SettingsWindowController::kMinimumSize);
}

TEST_F(SettingsWindowControllerTest, OpensWhereItWasLeftAndSavesWhereItIsLeft)
{
    rig.settings.setValue(SettingsWindowController::kFrameKey, "20 30 600 300");
    // The stored name "appearance" leads to the notch pane, as the check below expects.
    rig.preferences.setLastSettingsPane("appearance");
    {
        SettingsWindowController controller(rig.context());
        EXPECT_EQ(controller.window()->geometry(), QRect(20, 30, 680, 440));
        EXPECT_EQ(controller.pane(), P::notch);
        controller.show();
        settle();
        controller.window()->setGeometry(40, 50, 700, 460);
        // Hiding is enough to save the frame; the controller need not be destroyed.
        controller.window()->hide();
        EXPECT_EQ(savedFrame(), "40 50 700 460");
        // Moved just before the program ends: kept all the same.
        controller.show();
        controller.window()->setGeometry(60, 70, 700, 460);
        settle();
    }
    // Read after the block has ended, and with it the controller, so the last move must have
    // reached the store by then.
    EXPECT_EQ(savedFrame(), "60 70 700 460");
    // Off every screen now: centred again at the standard size.
    rig.settings.setValue(SettingsWindowController::kFrameKey, "9000 9000 700 500");
    SettingsWindowController controller(rig.context());
    EXPECT_EQ(controller.window()->size(), SettingsWindowController::kStandardSize);
    EXPECT_EQ(controller.window()->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST_F(SettingsWindowControllerTest, ShowingOpensThePaneRecordsTheOneBeforeAndLogsEachTime)
{
    SettingsWindowController controller(rig.context());
    controller.show(P::screenEffects);
    EXPECT_EQ(controller.pane(), P::screenEffects);
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "screenEffects");
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_TRUE(controller.isWindowVisible());
    // The stack must hold an entry before back() reads its last one.
    ASSERT_EQ(controller.navigation().history().backStack.size(), 1u);
    EXPECT_EQ(controller.navigation().history().backStack.back().pane, P::general);

    // Again on the same pane: its open picker stays, nothing is recorded.
    controller.navigation().openPicker(EffectPicker::screenEffect);
    const SettingsHistory before = controller.navigation().history();
    // Neither naming the pane already shown nor naming none may close the picker or add to the
    // history.
    controller.show(P::screenEffects);
    controller.show();
    EXPECT_EQ(controller.navigation().picker(), EffectPicker::screenEffect);
    EXPECT_EQ(controller.navigation().history(), before);
    EXPECT_EQ(controller.window()->windowTitle(), "When a focus ends");
    // One line for each of the three show() calls, including the two that changed nothing.
    EXPECT_EQ(log.messages("app"), (std::vector<QString>(3, "Settings opened")));

    // The open picker is a step of its own: the first back() closes it and stays on screenEffects,
    // the second returns to general.
    controller.navigation().back();
    EXPECT_EQ(controller.window()->windowTitle(), "Screen effects");
    controller.navigation().back();
    EXPECT_EQ(controller.pane(), P::general);
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "general");
}

TEST_F(SettingsWindowControllerTest, ClosingHidesKeepsThePlaceAndTellsItCannotBeSeen)
{
    SettingsWindowController controller(rig.context());
    // Connected before the first show(), so the first change is counted too.
    QSignalSpy visible(&controller.navigation(), &SettingsNavigation::windowVisibleChanged);
    controller.show(P::sound);
    controller.navigation().openChimes();
    settle();
    // Closing must only hide the window, because the same widget is shown again below with the
    // chimes still open.
    controller.window()->close();
    settle();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_FALSE(controller.isWindowVisible());
    controller.show();
    settle();
    EXPECT_TRUE(controller.isWindowVisible());
    EXPECT_TRUE(controller.navigation().showsChimes());
    EXPECT_EQ(controller.window()->windowTitle(), "Chime Sound");
    // true, false, true: each change told once.
    ASSERT_EQ(visible.count(), 3);
    EXPECT_EQ(visible.at(1).at(0).toBool(), false);
}

TEST_F(SettingsWindowControllerTest, APaneChosenWhileHiddenIsStillRemembered)
{
    SettingsWindowController controller(rig.context());
    // No show() comes first: the preference follows the navigation, not the window.
    controller.navigation().setPane(P::about);
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "about");
    // A pane the mode hides is stored as the one shown in its place.
    controller.navigation().setPane(P::stats);
    // Reminder mode hides stats, so the controller moves to timer by itself, and the preference
    // and the title have to follow.
    rig.setReminder(true);
    EXPECT_EQ(controller.pane(), P::timer);
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "timer");
    EXPECT_EQ(controller.window()->windowTitle(), "Timer Modes");
}

} // namespace
} // namespace quillet
