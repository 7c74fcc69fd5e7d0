/*
 * Tests the Stats, About and Telemetry panes and the link row against real stores in throwaway
 * folders, with the clock fixed at one Sunday noon. Rounds go in through Stats, settle() lets the
 * writes finish and their results arrive, and the tests then read the panes' labels and buttons.
 * The panes reach the rest of the program through functions in SettingsContext, which the tests
 * replace with recorders. The context holds plain pointers to the store, so each store has to
 * outlive the pane that shows it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "core/weekday_numbering.h"
#include "settings/about_pane.h"
#include "settings/settings_link_row.h"
#include "settings/stats_pane.h"
#include "settings/telemetry_pane.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/test_environment.h"
#include "timer/stats.h"

namespace quillet {
namespace {

using testing::SettingsRig;
using ::testing::ElementsAre;
using K = AppCommand::Kind;
namespace fs = std::filesystem;

// Sunday 11 January 2026, 12:00 UTC: Monday-first weeks began on the 5th,
// Sunday-first weeks this very day.
const WallDate kSundayNoon = WallDate::fromUnix(1768132800.0);

// A completed round given by its end, with the start worked out backwards: 25 minutes ending at
// 12:00 began at 11:35.
SessionRecord roundEnding(WallDate endedAt, int minutes)
{
    return {1, endedAt.plusSeconds(-minutes * 60.0), endedAt, Duration::minutes(minutes), Duration::minutes(minutes),
        PhaseEnding::completed, std::nullopt};
}

std::unique_ptr<Stats> statsFor(
    const fs::path& file, const QLocale& locale, std::chrono::milliseconds busy = std::chrono::seconds(3))
{
    Stats::Options o;
    // How long a write waits for a locked store. The lock test passes 50 ms so that it doesn't sit
    // out the usual 3 seconds.
    o.busyTimeout = busy;
    o.now = [] { return kSundayNoon; };
    // Qt numbers the days from Monday = 1 to Sunday = 7, as ISO does, so the locale's first day
    // can be converted directly. en_US gives 7, en_GB and fr_FR give 1.
    const DayCalendar::Weekday first = WeekdayNumbering::fromIso(int(locale.firstDayOfWeek()));
    o.calendar = [first] { return DayCalendar::fixed(0, first); };
    o.followCalendar = false;
    return std::make_unique<Stats>(StatsStoreFile::Location::file(file), o);
}

// The order matters: the writes have to finish before the event loop can deliver what came of them
// to the panes. The settle() in quillet::testing takes no store and is the one used after dialogs.
void settle(Stats& stats)
{
    stats.finishWrites();
    QCoreApplication::processEvents();
}

// Finds a label by its object name. The label must exist, since the result is used without a
// check.
QString text(QWidget& root, const char* name) { return root.findChild<QLabel*>(QLatin1String(name))->text(); }

// EXPECT marks the failure but doesn't stop the caller, so a null box is still returned and
// callers that go on to use it assert first.
QMessageBox* openBox(AboutPane& pane)
{
    QMessageBox* box = pane.confirmation();
    EXPECT_NE(box, nullptr);
    return box;
}

TEST(StatsPane, DashesUntilTheFirstReadThenTheWeekTheLocaleStarts)
{
    struct Case {
        const char* locale;
        const char* weekday;
        const char* weekRounds;
        const char* weekFocused;
    };
    // Rounds: Saturday 10th (25 min) and today (50 min, 25 min).
    for (const Case& c : {Case {"en_US", "Sunday", "2", "1h 15m"}, Case {"en_GB", "Monday", "3", "1h 40m"},
             Case {"fr_FR", "lundi", "3", "1h 40m"}}) {
        SCOPED_TRACE(c.locale);
        // Each locale has its own store, so rounds from one case don't add to the next.
        const fs::path file = quillet::testing::throwawayHome() / c.locale / "Stats.store";
        const QLocale locale(QLatin1String(c.locale));
        auto stats = statsFor(file, locale);
        SettingsRig rig;
        SettingsContext ctx = rig.context();
        ctx.services.stats = stats.get();
        ctx.services.locale = [locale] { return locale; };
        StatsPane pane(ctx);
        // The event loop hasn't run since the pane was made, so no figures have arrived and all
        // four labels show the dash.
        for (const char* name : {"todayRounds", "todayFocused", "weekRounds", "weekFocused"})
            EXPECT_EQ(text(pane, name), QStringLiteral("\u2013"));
        EXPECT_TRUE(pane.footer()->text().contains(QLatin1String(c.weekday))) << pane.footer()->text().toStdString();

        // The en_US week begins today, so Saturday's round falls outside it: 50 + 25 = 75 minutes
        // in 2 rounds. The other two weeks began on Monday the 5th and take it in: 100 minutes in
        // 3 rounds.
        stats->recordOnce(std::vector<SessionRecord> {roundEnding(kSundayNoon.plusSeconds(-86400), 25),
            roundEnding(kSundayNoon.plusSeconds(-3600), 50), roundEnding(kSundayNoon.plusSeconds(-60), 25)});
        settle(*stats);
        EXPECT_EQ(text(pane, "todayRounds"), "2");
        // Some locales put a narrow no-break space, U+202F, between number and unit. Both kinds of
        // space are removed so that one expected text fits every locale.
        EXPECT_EQ(text(pane, "todayFocused").remove(QChar(0x202F)).remove(' '), "1h15m");
        EXPECT_EQ(text(pane, "weekRounds"), c.weekRounds);
        EXPECT_EQ(text(pane, "weekFocused").remove(QChar(0x202F)).remove(' '), QString(c.weekFocused).remove(' '));
    }
}

TEST(StatsPane, ADamagedStoreShowsAFreshStartAndALockedOneKeepsTheLastFigures)
{
    const QLocale locale(QStringLiteral("en_GB"));
    SettingsRig rig;
    SettingsContext ctx = rig.context();
    ctx.services.locale = [locale] { return locale; };
    {
        const fs::path file = quillet::testing::throwawayHome() / "damaged" / "Stats.store";
        fs::create_directories(file.parent_path());
        // These bytes are no SQLite database. The pane must come up with 0 rather than stay on its
        // dashes, which shows that a new store was opened and read.
        std::ofstream(file) << std::string(4096, '\x7f');
        auto stats = statsFor(file, locale);
        ctx.services.stats = stats.get();
        StatsPane pane(ctx);
        settle(*stats);
        EXPECT_EQ(text(pane, "weekRounds"), "0");
    }
    const fs::path file = quillet::testing::throwawayHome() / "locked" / "Stats.store";
    auto stats = statsFor(file, locale, std::chrono::milliseconds(50));
    ctx.services.stats = stats.get();
    StatsPane pane(ctx);
    stats->recordOnce(std::vector<SessionRecord> {roundEnding(kSundayNoon.plusSeconds(-60), 25)});
    settle(*stats);
    // The figure the locked store has to keep showing. Without it the checks below couldn't tell a
    // kept value from one that never came.
    ASSERT_EQ(text(pane, "todayRounds"), "1");

    // Another process holds the store while a round comes in and is read.
    sqlite3* other = nullptr;
    // A second connection in this process serves as the other process, because SQLite's locks hold
    // between connections too. The exclusive transaction keeps the pane's store from writing.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    stats->recordOnce(std::vector<SessionRecord> {roundEnding(kSundayNoon.plusSeconds(-30), 25)});
    settle(*stats);
    EXPECT_EQ(text(pane, "todayRounds"), "1");
    EXPECT_EQ(text(pane, "todayFocused").remove(QChar(0x202F)).remove(' '), "25m");
    // The lock has to go before the refresh, or the read could fail as well and the old figure
    // prove nothing. A fresh read that still finds 1 shows the second round was not written late.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    stats->refresh();
    settle(*stats);
    EXPECT_EQ(text(pane, "todayRounds"), "1"); // the locked write was dropped, and said so in the log
}

// An About pane's surroundings, with commands and resets recorded. The store's initializer uses
// the file path, so the path must stay declared first. The functions below capture this, so a rig
// must not be copied or moved.
struct AboutRig : SettingsRig {
    fs::path file = quillet::testing::throwawayHome() / "about" / "Stats.store";
    std::unique_ptr<Stats> stats = statsFor(file, QLocale(QStringLiteral("en_GB")));
    std::vector<AppCommand> commands;
    int resets = 0;
    SettingsContext ctx;

    AboutRig()
    {
        ctx = context();
        ctx.services.stats = stats.get();
        // Deleting is also carried out on the real store, because the pane's delete button follows
        // the stored rounds and not the command.
        ctx.services.perform = [this](const AppCommand& c) {
            commands.push_back(c);
            if (c.kind == K::deleteAllStats)
                stats->deleteAll();
        };
        ctx.services.resetSettings = [this] {
            ++resets;
            preferences.reset();
        };
        // Lets the first read finish, so a pane made from this rig starts with a known number of
        // rounds.
        settle(*stats);
    }
};

TEST(AboutPane, TheVersionLineShowsADashForWhatIsMissing)
{
    EXPECT_EQ(AboutPane::versionLine("0.1.0", {}), QStringLiteral("Version 0.1.0 (\u2014)"));
    EXPECT_EQ(AboutPane::versionLine({}, {}), QStringLiteral("Version \u2014 (\u2014)"));
    AboutRig rig;
    rig.ctx.services.build = QStringLiteral("412");
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    AboutPane pane(rig.ctx);
    EXPECT_EQ(text(pane, "versionLine"), "Version 0.1.0 (412)");
    // The version belongs to the whole application, so it is cleared again before other tests can
    // see it.
    QCoreApplication::setApplicationVersion({});
    pane.findChild<QPushButton*>("showWelcome")->click();
    ASSERT_EQ(rig.commands.size(), 1u);
    EXPECT_EQ(rig.commands[0].kind, K::showWelcome);
}

TEST(AboutPane, DeleteFollowsTheStoredRoundsAndResetKeepsThem)
{
    AboutRig rig;
    AboutPane pane(rig.ctx);
    // An empty store has nothing to delete. The button comes on below when the round is stored,
    // with the same pane still open.
    EXPECT_FALSE(pane.deleteButton()->isEnabled());
    rig.stats->recordOnce(std::vector<SessionRecord> {roundEnding(kSundayNoon, 25)});
    settle(*rig.stats);
    EXPECT_TRUE(pane.deleteButton()->isEnabled());

    rig.preferences.setChimeSound("knock");
    // The reset brings the chime back to its default but has to leave the last pane alone, so the
    // user stays where the reset was made.
    rig.preferences.setLastSettingsPane("about");
    pane.resetButton()->click();
    QMessageBox* box = openBox(pane);
    ASSERT_TRUE(box);
    // Escape and Return both lead to Cancel, so a stray key can't delete anything.
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    ASSERT_EQ(box->buttons().size(), 2);
    // The other button is picked by not being Cancel, so the test doesn't depend on the order the
    // box keeps them in.
    QAbstractButton* yes = box->buttons()[0] == box->button(QMessageBox::Cancel) ? box->buttons()[1] : box->buttons()[0];
    EXPECT_EQ(box->buttonRole(yes), QMessageBox::DestructiveRole);
    EXPECT_EQ(yes->text(), "Reset");
    yes->click();
    quillet::testing::settle();
    EXPECT_EQ(rig.resets, 1);
    EXPECT_EQ(rig.preferences.chimeSound(), "quillet");
    EXPECT_EQ(rig.preferences.lastSettingsPane(), "about");
    settle(*rig.stats);
    EXPECT_EQ(rig.stats->storedRounds(), 1);
    EXPECT_TRUE(pane.deleteButton()->isEnabled());

    pane.deleteButton()->click();
    openBox(pane)->button(QMessageBox::Cancel)->click();
    quillet::testing::settle();
    // Neither the reset nor the cancelled deletion sends a command: the reset goes through its own
    // function in the services.
    EXPECT_TRUE(rig.commands.empty());
    pane.deleteButton()->click();
    box = openBox(pane);
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::DestructiveRole)
            b->click();
    // The deletion runs in the store, so the button goes off only once the store has finished and
    // its news has been delivered.
    settle(*rig.stats);
    ASSERT_EQ(rig.commands.size(), 1u);
    EXPECT_EQ(rig.commands[0].kind, K::deleteAllStats);
    EXPECT_FALSE(pane.deleteButton()->isEnabled());
}

TEST(AboutPane, CancellingEveryDialogWritesNothing)
{
    AboutRig rig;
    rig.stats->recordOnce(std::vector<SessionRecord> {roundEnding(kSundayNoon, 25)});
    settle(*rig.stats);
    AboutPane pane(rig.ctx);
    // Moved off its default before the counter is connected, so a reset that slipped through would
    // change something and be counted.
    rig.preferences.setChimeSound("knock");
    int changes = 0;
    QObject::connect(&rig.preferences, &Preferences::changed, [&] { ++changes; });
    for (QPushButton* button : {pane.resetButton(), pane.deleteButton(), pane.eraseButton()}) {
        button->click();
        QMessageBox* box = openBox(pane);
        ASSERT_TRUE(box);
        QTest::keyClick(box, Qt::Key_Escape);
        quillet::testing::settle();
        // The box must be gone before the next button opens its own.
        EXPECT_EQ(pane.confirmation(), nullptr);
    }
    EXPECT_TRUE(rig.commands.empty());
    EXPECT_EQ(rig.resets, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.stats->storedRounds(), 1);
}

TEST(TelemetryPane, TurningOffErasesAndWithoutLiveTelemetryThePaneIsEmpty)
{
    SettingsRig rig;
    SettingsContext ctx = rig.context();
    {
        // The context has no usage functions yet, which stands for a build without live telemetry.
        // The pane must then show nothing at all, not even a heading.
        TelemetryPane empty(ctx);
        EXPECT_EQ(empty.toggle(), nullptr);
        EXPECT_TRUE(empty.findChildren<SettingsLinkRow*>().isEmpty());
        EXPECT_TRUE(empty.findChildren<QLabel*>().isEmpty());
    }
    bool on = true;
    std::vector<std::string> calls;
    // Three functions: read the choice, write it, and erase what was collected.
    ctx.services.usage = UsageSharing {[&] { return on; },
        [&](bool value) {
            on = value;
            calls.push_back(value ? "on" : "off");
        },
        [&] { calls.push_back("erase"); }};
    ctx.services.privacyPolicy = QUrl(QStringLiteral("https://quillet.app/privacy"));
    TelemetryPane pane(ctx);
    ASSERT_NE(pane.toggle(), nullptr);
    EXPECT_TRUE(pane.toggle()->isChecked());
    pane.toggle()->click();
    pane.toggle()->click();
    // The first click writes the choice and then erases; the second only turns sharing on again.
    // The order shows that sharing is already off when the erasing starts.
    EXPECT_THAT(calls, ElementsAre("off", "erase", "on"));
    const auto links = pane.findChildren<SettingsLinkRow*>();
    ASSERT_EQ(links.size(), 1);
    int headings = 0;
    for (QLabel* label : pane.findChildren<QLabel*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        // Headings are counted by what a screen reader is told, so a label that only looks like a
        // heading doesn't count.
        if (a && a->role() == QAccessible::Heading && !a->text(QAccessible::Name).isEmpty())
            ++headings;
    }
    EXPECT_EQ(headings, 2); // "What is shared", "Never shared"
    EXPECT_EQ(links[0]->destination(), ctx.services.privacyPolicy);
}

TEST(SettingsLinkRow, TheWholeRowOpensOnceAndReadsAsALink)
{
    std::vector<QUrl> opened;
    const QUrl url(QStringLiteral("https://quillet.app/support"));
    SettingsLinkRow row(QStringLiteral("Support"), url, [&](const QUrl& u) { opened.push_back(u); });
    row.resize(400, row.sizeHint().height());
    row.show();
    // Between the title's end and the arrow.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(250, row.height() / 2));
    EXPECT_THAT(opened, ElementsAre(url));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Link);
    EXPECT_EQ(a->text(QAccessible::Name), "Support");
    // With no children, a screen reader meets one link instead of a separate title and arrow.
    EXPECT_EQ(a->childCount(), 0);
}

} // namespace
} // namespace quillet
