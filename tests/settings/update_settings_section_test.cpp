/*
 * Checks the wording and the enabled state of the update section. The first two tests call static
 * functions with a state, a mode or a time and need no widget. The last one builds the section on
 * an updater, moves the updater from state to state and reads the widgets after each move; the
 * mode and the check action are callbacks onto local variables.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "settings/update_settings_section.h"

namespace quillet {
namespace {

using Kind = Updater::State::Kind;

TEST(UpdateSettingsSection, TitlesByStateAndMode)
{
    // Both modes are listed for available and waitingForFocus. Just the second changes its words,
    // from focus to break, when reminder is true.
    const struct {
        Updater::State state;
        bool reminder;
        const char* menu;
        const char* button;
    } cases[] = {
        {{Kind::available, "1.5.0"}, false, "Update Available", "Update available"},
        {{Kind::available, "1.5.0"}, true, "Update Available", "Update available"},
        {{Kind::waitingForFocus, "1.5.0"}, false, "Installs After This Focus", "Installs after this focus"},
        {{Kind::waitingForFocus, "1.5.0"}, true, "Installs After This Break", "Installs after this break"},
        {{Kind::idle, {}}, false, "Check for Updates", "Check for updates"},
        {{Kind::notRunning, {}}, true, "Check for Updates", "Check for updates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + (c.reminder ? " reminder" : " pomodoro"));
        EXPECT_EQ(UpdateSettingsSection::menuTitle(c.state, c.reminder).toStdString(), c.menu);
        EXPECT_EQ(UpdateSettingsSection::buttonTitle(c.state, c.reminder).toStdString(), c.button);
    }
}

TEST(UpdateSettingsSection, LastCheckText)
{
    // This day is a Thursday, which is why the German text is searched for Donnerstag below.
    const QDateTime at(QDate(2026, 1, 1), QTime(8, 30));
    EXPECT_EQ(UpdateSettingsSection::lastCheckText(std::nullopt).toStdString(), "Never");
    EXPECT_EQ(UpdateSettingsSection::lastCheckText(at, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(),
        "Jan 1, 2026 8:30 AM");
    // Only the start and the end are pinned, so the month's exact form may vary with Qt's locale
    // data.
    const QString german = UpdateSettingsSection::lastCheckText(at, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.startsWith(QStringLiteral("1. Jan"))) << german.toStdString();
    EXPECT_TRUE(german.endsWith(QStringLiteral("2026 08:30"))) << german.toStdString();
    EXPECT_FALSE(german.contains(QStringLiteral("Donnerstag"))) << german.toStdString();
}

TEST(UpdateSettingsSection, RowsFollowTheUpdater)
{
    Updater updater([] { return true; }, [] { return AppInfo {}; }, nullptr);
    // The section's callbacks hold references to these two, so they are declared before it and
    // outlive it.
    bool reminder = true;
    int checks = 0;
    UpdateSettingsSection section(updater, [&] { return reminder; }, [&] { ++checks; });
    section.show();
    // Never started: nothing to check with.
    EXPECT_FALSE(section.automatic()->isEnabled());
    EXPECT_FALSE(section.button()->isEnabled());
    EXPECT_EQ(section.button()->text().toStdString(), "Check for updates");
    EXPECT_EQ(section.lastChecked()->text().toStdString(), "Never");

    updater.holdInstall("1.5.0", [] {});
    EXPECT_EQ(section.button()->text().toStdString(), "Installs after this break");
    EXPECT_FALSE(section.button()->isEnabled());
    EXPECT_TRUE(section.automatic()->isEnabled());
    // click() on a disabled button does nothing, so the count stays at 0.
    section.button()->click();
    EXPECT_EQ(checks, 0);

    // Showing 1.6.0 replaces the waiting text of 1.5.0 and enables the button.
    updater.willShowUpdate(UpdateItem {"1.6.0", "", false, "", {}, {}}, false);
    EXPECT_EQ(section.button()->text().toStdString(), "Update available");
    ASSERT_TRUE(section.button()->isEnabled());
    section.button()->click();
    EXPECT_EQ(checks, 1);
    // The new value is read from the updater, which shows that the box passed it on.
    section.automatic()->click();
    EXPECT_TRUE(updater.automaticallyChecks());
}

} // namespace
} // namespace quillet
