/*
 * Checks the timer pane against real preferences: which sections show, how typed numbers are
 * limited, when unfinished digits are stored and how often a switch writes. Most tests open the
 * pane alone through the shared fixture and act on its fields; one goes through the whole settings
 * window, since changing panes is its subject. Two of them end by reading the settings through a
 * second Preferences object, which has to find the values under the stored keys.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "settings/form_row.h"
#include "settings/form_section.h"
#include "settings/minutes_row.h"
#include "settings/number_field.h"
#include "settings/settings_root_view.h"
#include "settings/settings_window_controller.h"
#include "settings/timer_pane.h"
#include "tests/settings/pane_test_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

using TimerPaneTest = PaneTest<TimerPane>;

TEST_F(TimerPaneTest, ThePomodoroSectionsFollowTheModeWithTheStoredValues)
{
    // Set before open(), so the rows must take these values when they are built.
    rig.preferences.setFocusMinutes(40);
    rig.preferences.setDailyTarget(6);
    rig.setReminder(true);
    auto pane = open();
    EXPECT_EQ(rig.modeSettingsMade, 1);
    EXPECT_NE(pane->findChild<QLabel*>("modeRows"), nullptr);
    EXPECT_FALSE(pane->pomodoroSections()->isVisible());

    // The pane stays open, so it has to follow the mode by itself.
    rig.setReminder(false);
    ASSERT_TRUE(pane->pomodoroSections()->isVisible());
    EXPECT_EQ(pane->lengths()->headerText(), "Lengths");
    EXPECT_EQ(pane->lengths()->footerText(), "A long break follows every 4th round.");
    EXPECT_EQ(pane->goal()->footerText(), "Only rounds that reach their goal count.");
    EXPECT_EQ(pane->flow()->headerText(), "Flow");
    EXPECT_EQ(pane->focusRow()->title(), "Focus");
    EXPECT_EQ(pane->focusRow()->value(), 40);
    // This test sets neither break length; 5 and 15 are what a fresh rig holds.
    EXPECT_EQ(pane->breakRow()->value(), 5);
    EXPECT_EQ(pane->longBreakRow()->value(), 15);
    EXPECT_EQ(pane->dailyGoal()->box()->text(), "6");
    EXPECT_EQ(pane->autoStartRow()->title(), "Start the next one automatically");
    EXPECT_EQ(pane->breadcrumbRow()->title(), "Ask what I was working on");
    // Still 1: showing the sections did not build the mode settings a second time.
    EXPECT_EQ(rig.modeSettingsMade, 1);
}

TEST_F(TimerPaneTest, TypedNumbersAreStoredWithinTheirRanges)
{
    auto pane = open();
    struct Case {
        NumberField* field;
        const char* typed;
        Setting setting;
        int stored;
    };
    // The cases run in order on one pane. 200 is cut to 120 and 0 is raised to 1. The two daily
    // target cases end with 1, and the checks after the loop depend on that order.
    const Case cases[] = {
        {pane->focusRow()->field(), "200", Setting::focusMinutes, 120},
        {pane->breakRow()->field(), "0", Setting::breakMinutes, 1},
        {pane->longBreakRow()->field(), "90", Setting::longBreakMinutes, 60},
        {pane->dailyGoal(), "99", Setting::dailyTarget, 16},
        {pane->dailyGoal(), "1", Setting::dailyTarget, 1},
    };
    auto stored = [&](Setting s) {
        switch (s) {
        case Setting::focusMinutes: return rig.preferences.focusMinutes();
        case Setting::breakMinutes: return rig.preferences.breakMinutes();
        case Setting::longBreakMinutes: return rig.preferences.longBreakMinutes();
        // Stands for dailyTarget, the one setting in the table without its own case.
        default: return rig.preferences.dailyTarget();
        }
    };
    for (const Case& c : cases) {
        typeInto(c.field, c.typed);
        EXPECT_EQ(stored(c.setting), c.stored) << c.typed;
        // The box has to show the limited number as well, not the one that was typed.
        EXPECT_EQ(c.field->box()->text(), QString::number(c.stored)) << c.typed;
    }
    // Singular, because the last case left the goal at 1.
    EXPECT_EQ(pane->dailyGoal()->unitLabel()->text(), "round");

    // QSettings objects on one file in one process see each other's changes, so no sync is needed
    // here.
    QSettings again(rig.dir.filePath("Quillet.conf"), QSettings::IniFormat);
    Preferences restarted(again);
    EXPECT_EQ(restarted.focusMinutes(), 120);
    EXPECT_EQ(restarted.breakMinutes(), 1);
    EXPECT_EQ(restarted.longBreakMinutes(), 60);
    EXPECT_EQ(restarted.dailyTarget(), 1);
}

TEST_F(TimerPaneTest, DigitsTypedWhenThePageGoesAwayAreStored)
{
    auto pane = open();
    QLineEdit* box = pane->focusRow()->field()->box();
    box->selectAll();
    QTest::keyClicks(box, "60");
    // No Return or Tab was sent, so 60 must be in the preferences by the time the pane is gone.
    pane.reset();
    EXPECT_EQ(rig.preferences.focusMinutes(), 60);
}

TEST_F(TimerPaneTest, DigitsTypedBeforeAnotherPaneOpensAreStored)
{
    SettingsWindowController controller(rig.context());
    controller.show(SettingsPane::timer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    auto* pane = controller.rootView().page()->findChild<TimerPane*>();
    ASSERT_NE(pane, nullptr);
    QLineEdit* box = pane->longBreakRow()->field()->box();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "45");
    // The page found after this call has no TimerPane, so pane and box are not used again below.
    controller.show(SettingsPane::smartPause);
    EXPECT_EQ(rig.preferences.longBreakMinutes(), 45);
    EXPECT_EQ(controller.rootView().page()->findChild<TimerPane*>(), nullptr);
}

TEST_F(TimerPaneTest, EachFlowSwitchWritesOncePerFlip)
{
    auto pane = open();
    pane->autoStartRow()->check()->click();
    pane->breadcrumbRow()->check()->click();
    EXPECT_TRUE(rig.preferences.autoStartNext());
    EXPECT_TRUE(rig.preferences.breadcrumb());
    // One click must be heard as one change; a second entry would mean that the switch wrote
    // twice.
    EXPECT_EQ(changesOf(heard, Setting::autoStartNext).size(), 1u);
    EXPECT_EQ(changesOf(heard, Setting::breadcrumb).size(), 1u);

    QSettings again(rig.dir.filePath("Quillet.conf"), QSettings::IniFormat);
    Preferences restarted(again);
    EXPECT_TRUE(restarted.autoStartNext());
    EXPECT_TRUE(restarted.breadcrumb());
}

} // namespace
} // namespace quillet
