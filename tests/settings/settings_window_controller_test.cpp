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

// A form that gets by in little room but asks for more, as a row of tiles
// whose titles are cut when squeezed.
class RoomyForm final : public QWidget {
public:
    QSize sizeHint() const override { return {500, 400}; }
    QSize minimumSizeHint() const override { return {100, 100}; }
};

TEST_F(SettingsWindowControllerTest, APaneThatAsksForMoreRoomGetsItAndTheWindowNeverShrinks)
{
    SettingsWindowController controller(preferences);
    controller.show(SettingsPane::general);
    QWidget& window = *controller.window();
    auto* form = new RoomyForm;
    controller.setPaneContent(SettingsPane::timer, form);
    ASSERT_LT(window.width(), 500);

    controller.show(SettingsPane::timer);
    EXPECT_GE(form->width(), 500);
    EXPECT_GE(form->height(), 400);

    // Made larger by hand, it keeps that size whatever pane shows.
    const QSize large = window.size() + QSize(100, 60);
    window.resize(large);
    controller.show(SettingsPane::general);
    controller.show(SettingsPane::timer);
    EXPECT_EQ(window.size(), large);
}

} // namespace
} // namespace quillet
