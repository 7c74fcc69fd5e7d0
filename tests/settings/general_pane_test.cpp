/*
 * Drives the General pane's checkboxes and status texts against a fake login item and a
 * preferences store in a fresh folder. A test sets the fake's fields, opens the pane, then clicks
 * or changes the fake and reads the widgets back. Login state reaches the pane when it opens,
 * after a click and when the program becomes active; the menu bar switch goes through the
 * preferences and their change signal.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QGuiApplication>

#include "settings/general_pane.h"
#include "platform/launch_at_login.h"
#include "tests/settings/pane_test_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using State = LoginItem::Status;

class GeneralPaneTest : public PaneTest<GeneralPane> {
protected:
    // Emits the signal by hand, so a state put into the fake login item is read again without a
    // real switch between programs.
    static void becomeActive()
    {
        // What the platform tells when the user comes back from another program.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
};

TEST_F(GeneralPaneTest, HoldsItsRowsWithTheStoredPositions)
{
    rig.preferences.setShowInMenuBar(false);
    auto pane = open();
    EXPECT_EQ(pane->openAtLogin()->text(), "Open at login");
    EXPECT_FALSE(pane->openAtLogin()->isChecked());
    EXPECT_EQ(pane->showInMenuBar()->text(), "Show in menu bar");
    EXPECT_FALSE(pane->showInMenuBar()->isChecked());
    EXPECT_FALSE(pane->approvalRow()->isVisible());
    EXPECT_FALSE(pane->errorText()->isVisible());
}

TEST_F(GeneralPaneTest, TurningOnAsksTheSystemAndTheApprovalRowShowsOnlyWhileItWaits)
{
    // The fake now answers a registration with a state that still waits for approval. The box
    // counts that as on, and the extra row tells the difference.
    rig.login.registerNeedsApproval = true;
    auto pane = open();
    pane->openAtLogin()->click();
    EXPECT_EQ(rig.login.registers, 1);
    EXPECT_TRUE(pane->openAtLogin()->isChecked());
    EXPECT_TRUE(pane->approvalRow()->isVisible());

    // Approved in the desktop meanwhile: shows once the program is active again.
    rig.login.current = {State::on, {}};
    becomeActive();
    EXPECT_TRUE(pane->openAtLogin()->isChecked());
    EXPECT_FALSE(pane->approvalRow()->isVisible());

    rig.login.current = {State::off, {}};
    becomeActive();
    EXPECT_FALSE(pane->openAtLogin()->isChecked());
}

TEST_F(GeneralPaneTest, AFailureShowsInRedUntilTheNextChangeWorks)
{
    auto pane = open();
    // Set after opening, so that it is the click that meets the failure.
    rig.login.failure = "the autostart entry could not be written: not a directory";
    pane->openAtLogin()->click();
    // The click itself has already checked the box, so the pane has to set it back when
    // registering fails.
    EXPECT_FALSE(pane->openAtLogin()->isChecked());
    ASSERT_TRUE(pane->errorText()->isVisible());
    EXPECT_EQ(pane->errorText()->text(), rig.login.failure);
    EXPECT_GT(pane->errorText()->palette().color(QPalette::WindowText).red(), 200);

    rig.login.failure.clear();
    pane->openAtLogin()->click();
    EXPECT_TRUE(pane->openAtLogin()->isChecked());
    EXPECT_FALSE(pane->errorText()->isVisible());
}

TEST_F(GeneralPaneTest, AnEntryThatCannotStartShowsOffWithTheReason)
{
    rig.login.current = {State::off, "The autostart entry starts a program that isn’t there any more."};
    auto pane = open();
    EXPECT_FALSE(pane->openAtLogin()->isChecked());
    ASSERT_TRUE(pane->problemText()->isVisible());
    EXPECT_EQ(pane->problemText()->text(), rig.login.current.problem);
    pane->openAtLogin()->click();
    EXPECT_FALSE(pane->problemText()->isVisible());
}

TEST_F(GeneralPaneTest, TheMenuBarSwitchWritesOncePerFlipAndSurvivesARestart)
{
    {
        // The scope closes this pane before the file is read back. A fresh store starts with the
        // switch on, so one click stores false and gives one signal.
        auto pane = open();
        pane->showInMenuBar()->click();
        EXPECT_EQ(changesOf(heard, Setting::showInMenuBar).size(), 1u);
        EXPECT_FALSE(rig.preferences.showInMenuBar());
    }
    QSettings again(rig.dir.filePath("Quillet.conf"), QSettings::IniFormat);
    Preferences restarted(again);
    EXPECT_FALSE(restarted.showInMenuBar());
    // This second pane reads the rig's own preferences, not the restarted ones.
    auto pane = open();
    EXPECT_FALSE(pane->showInMenuBar()->isChecked());
    // A change from elsewhere shows.
    rig.preferences.setShowInMenuBar(true);
    EXPECT_TRUE(pane->showInMenuBar()->isChecked());
}

} // namespace
} // namespace quillet
