/*
 * Drives the pane through its own widgets and checks both directions: clicks and typed text must
 * reach the preferences, and settings changed elsewhere must show in an open pane. The fixture's
 * rig holds the preferences that the pane and the test share, and heard collects the setting
 * changes. Order counts: what is set on the rig before open() is the state the pane starts from,
 * and what is set later tests how it follows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "settings/form_row.h"
#include "settings/form_section.h"
#include "settings/minutes_row.h"
#include "settings/number_field.h"
#include "settings/smart_pause_pane.h"
#include "tests/settings/pane_test_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

class SmartPausePaneTest : public PaneTest<SmartPausePane> {
protected:
    // Hides the base class's open() so that these tests share one window size.
    std::unique_ptr<SmartPausePane> open() { return PaneTest::open(QSize(600, 500)); }
};

TEST_F(SmartPausePaneTest, TheAwayRowsFollowTheMasterSwitchAtOnce)
{
    rig.preferences.setSmartPause(false);
    auto pane = open();
    // Drops what was heard up to here, so the count at the end covers the click alone.
    heard.clear();
    EXPECT_FALSE(pane->smartPauseRow()->check()->isChecked());
    EXPECT_TRUE(pane->pauseAfter()->isVisible());
    EXPECT_FALSE(pane->pauseAfter()->isEnabled());
    EXPECT_FALSE(pane->awayCountsRow()->check()->isEnabled());

    pane->smartPauseRow()->check()->click();
    EXPECT_TRUE(rig.preferences.smartPause());
    EXPECT_TRUE(pane->pauseAfter()->isEnabled());
    EXPECT_TRUE(pane->awayCountsRow()->check()->isEnabled());
    // Exactly one change: a widget that wrote its value back while following the setting would add
    // a second.
    EXPECT_EQ(changesOf(heard, Setting::smartPause).size(), 1u);
}

TEST_F(SmartPausePaneTest, PauseAfterIsStoredWithinOneToSixtyMinutes)
{
    auto pane = open();
    EXPECT_EQ(pane->pauseAfter()->value(), 3);
    // Values out of range are moved to the nearest limit and not rejected: 0 is stored as 1, and
    // 90 as 60.
    typeInto(pane->pauseAfter()->field(), "0");
    EXPECT_EQ(rig.preferences.awayMinutes(), 1);
    typeInto(pane->pauseAfter()->field(), "90");
    EXPECT_EQ(rig.preferences.awayMinutes(), 60);
    pane->awayCountsRow()->check()->click();
    EXPECT_FALSE(rig.preferences.awayCountsAsBreak());
    EXPECT_EQ(changesOf(heard, Setting::awayCountsAsBreak).size(), 1u);

    // Stands for a restart. QSettings objects on the same file within one process see each other's
    // changes at once, so no sync is needed first.
    QSettings again(rig.dir.filePath("Quillet.conf"), QSettings::IniFormat);
    Preferences restarted(again);
    EXPECT_EQ(restarted.awayMinutes(), 60);
    EXPECT_FALSE(restarted.awayCountsAsBreak());
}

TEST_F(SmartPausePaneTest, TheAwayFooterFollowsTheMode)
{
    auto pane = open();
    EXPECT_TRUE(pane->away()->footerText().startsWith("No keyboard, mouse or trackpad for that long pauses your focus."));
    rig.setReminder(true);
    EXPECT_EQ(pane->away()->footerText(), reminderWording(true).awayFooter);
    // Without this, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(pane->away()->footerText().isEmpty());
}

TEST_F(SmartPausePaneTest, TheAlwaysOnRowsShowTheirSymbolsWhateverTheSwitches)
{
    rig.preferences.setSmartPause(false);
    auto pane = open();
    EXPECT_EQ(pane->alwaysOn()->headerText(), "Always on");
    const auto rows = pane->alwaysOn()->findChildren<FormRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), "Typing and clicking");
    EXPECT_EQ(rows[1]->title(), "Calls");
    for (FormRow* row : rows) {
        EXPECT_TRUE(row->isEnabled());
        EXPECT_EQ(qobject_cast<QLabel*>(row->trailing())->text(), "Always on");
        // Something is painted where the symbol sits, nothing past the title's margin.
        const QImage image = row->grab().toImage();
        int inked = 0;
        // The ground colour is taken from the middle of the row, one pixel below the top edge, so
        // the test depends on nothing being drawn at that point.
        const QColor background = image.pixelColor(image.width() / 2, 1);
        for (int y = 0; y < image.height(); ++y) {
            // Looks at the leading symbol columns only, so the title's text can't make up for an
            // absent symbol. Each differing pixel adds 1.
            for (int x = 0; x < FormRow::kSymbolWidth; ++x)
                inked += image.pixelColor(x, y) != background;
        }
        EXPECT_GT(inked, 20) << row->title().toStdString();
    }
}

} // namespace
} // namespace quillet
