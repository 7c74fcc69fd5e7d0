#include <gtest/gtest.h>

#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

#include "preferences/preferences.h"
#include "platform/fake/log_capture.h"
#include "settings/settings_window_controller.h"

namespace quillet {
namespace {

class SettingsWindowControllerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    LogCapture log;
};

TEST_F(SettingsWindowControllerTest, StartsAtTheStoredPaneAndShowsNothingYet)
{
    preferences.setLastSettingsPane("sound");
    SettingsWindowController controller(preferences);
    EXPECT_EQ(controller.pane(), SettingsPane::sound);
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Settings"));

    preferences.setLastSettingsPane("noSuchPane");
    EXPECT_EQ(SettingsWindowController(preferences).pane(), SettingsPane::general);
}

TEST_F(SettingsWindowControllerTest, ShowSelectsAGivenPaneStoresItAndLogs)
{
    SettingsWindowController controller(preferences);
    controller.show(SettingsPane::screenEffects);
    EXPECT_EQ(controller.pane(), SettingsPane::screenEffects);
    EXPECT_EQ(preferences.lastSettingsPane(), "screenEffects");
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_TRUE(controller.isMarkedVisible());
    EXPECT_TRUE(log.contains("app", "Settings opened"));

    controller.show(); // keeps the pane it shows
    EXPECT_EQ(controller.pane(), SettingsPane::screenEffects);
    EXPECT_EQ(log.messages("app").size(), 2u);
}

TEST_F(SettingsWindowControllerTest, ThePaneListSelectsAndShowsThatPanesForm)
{
    preferences.setLastSettingsPane("timer");
    SettingsWindowController controller(preferences);
    auto* form = new QWidget;
    controller.setPaneContent(SettingsPane::timer, form);
    EXPECT_EQ(controller.paneContent(SettingsPane::timer), form);
    controller.show();
    EXPECT_TRUE(form->isVisible());

    auto* list = controller.window()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), int(allCases<SettingsPane>().size()));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Timer"));
    list->setCurrentRow(0);
    EXPECT_EQ(controller.pane(), allCases<SettingsPane>()[0]);
    EXPECT_EQ(preferences.lastSettingsPane(), std::string(toString(allCases<SettingsPane>()[0])));
    EXPECT_FALSE(form->isVisible());

    controller.show(SettingsPane::timer);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Timer"));
}

} // namespace
} // namespace quillet
