#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/preferences.h"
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

} // namespace
} // namespace quillet
