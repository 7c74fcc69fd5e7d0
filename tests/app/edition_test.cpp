/*
 * Tests the choices Edition makes: which command ends a break, which update row the menu shows,
 * and which links and search words the settings offer. Some tests call its functions directly with
 * a FocusEngine on a hand-moved clock or with a made-up updater state. Others perform commands on
 * a whole AppHarness and read the log and the model afterwards, clearing the log first so that
 * earlier commands don't count. The last ones relaunch the app with a harmless program in its
 * place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include "app/edition.h"
#include "app/relaunch.h"
#include "core/focus_engine.h"
#include "notch/menu_items.h"
#include "settings/settings_link_row.h"
#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using ::testing::ElementsAre;
using K = AppCommand::Kind;
using P = FocusPhase;
using State = Updater::State;

// Answers every key of the table "Direct" with a marked text, so a test sees
// which table a text came from and that it is looked up on every call.
class DirectTranslator final : public QTranslator {
public:
    // A null string means "no translation here", so Qt goes on to the source text for the other
    // tables.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("Direct"))
            return {};
        return QStringLiteral("«") + QString::fromUtf8(source) + QStringLiteral("»");
    }
    // No file is loaded, so the base class would report the translator as empty and
    // installTranslator() would return false.
    bool isEmpty() const override { return false; }
};

struct EngineCase {
    const char* name;
    bool repeatsForever;
    // Brings a fresh engine (idle, at the clock's start) into the state.
    std::function<void(FocusEngine&, ManualClock&)> given;
    // Checked before the command, so a setup that ended in the wrong phase fails on its own
    // account.
    P phase;
    // Without a value, no command is expected.
    std::optional<K> command;
};

// ASSERT_TRUE returns from this helper only; the setup that called it goes on after a refused
// command.
void handle(FocusEngine& engine, FocusCommand command) { ASSERT_TRUE(engine.handle(command)); }

// Time left in the running focus becomes `left`.
void leave(FocusEngine& engine, ManualClock& clock, Duration left)
{
    // With 60 s remaining and 12 s wanted, the clock moves on by 48 s. The engine takes notice of
    // the new time in advance(), so the order of the two calls matters.
    clock.advance(engine.remaining() - left);
    engine.advance();
}

TEST(EditionEndBreakCommand, FollowsThePhaseThePlanAndTheLead)
{
    const Duration lead = Duration::seconds(12);
    // A focus gives a command only when the plan repeats forever and the time left is within the
    // lead, the boundary included: with a lead of 12 s, 13 s left gives none, while 12 s and 2 s
    // give restart. A pomodoro focus gives none even at 11 s or when finished. Breaks give skip,
    // paused or not.
    const EngineCase cases[] = {
        {"idle", false, [](FocusEngine&, ManualClock&) {}, P::idle, std::nullopt},
        {"short break", false, [](FocusEngine& e, ManualClock&) {
             handle(e, FocusCommand::start);
             handle(e, FocusCommand::skip);
         },
            P::shortBreak, K::skip},
        {"long break", false, [](FocusEngine& e, ManualClock&) {
             handle(e, FocusCommand::start);
             // Three skips lead from the first focus to the short break, the second focus and then
             // the long break, since the plan below has its long break after two focuses.
             for (int i = 0; i < 3; ++i)
                 handle(e, FocusCommand::skip);
         },
            P::longBreak, K::skip},
        {"paused short break", false, [](FocusEngine& e, ManualClock&) {
             handle(e, FocusCommand::start);
             handle(e, FocusCommand::skip);
             handle(e, FocusCommand::pause);
         },
            P::shortBreak, K::skip},
        {"pomodoro focus while the effect plays", false, [lead](FocusEngine& e, ManualClock& c) {
             handle(e, FocusCommand::start);
             leave(e, c, lead - Duration::seconds(1));
         },
            P::focus, std::nullopt},
        {"pomodoro focus held after it finished", false, [](FocusEngine& e, ManualClock& c) {
             handle(e, FocusCommand::start);
             leave(e, c, Duration::zero());
         },
            P::focus, std::nullopt},
        {"reminder stretch early on", true, [lead](FocusEngine& e, ManualClock& c) {
             handle(e, FocusCommand::start);
             leave(e, c, lead + Duration::seconds(1));
         },
            P::focus, std::nullopt},
        {"reminder stretch exactly at the lead", true, [lead](FocusEngine& e, ManualClock& c) {
             handle(e, FocusCommand::start);
             leave(e, c, lead);
         },
            P::focus, K::restart},
        {"reminder stretch while the effect plays", true, [](FocusEngine& e, ManualClock& c) {
             handle(e, FocusCommand::start);
             leave(e, c, Duration::seconds(2));
         },
            P::focus, K::restart},
    };
    for (const EngineCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Shared with the engine, so moving it in given() moves the engine's time as well.
        auto clock = std::make_shared<ManualClock>(Duration::seconds(1000));
        FocusPlan plan(25, 5, 15, 2, false);
        plan.repeatsForever = row.repeatsForever;
        plan.lead = lead;
        FocusEngine engine(clock, plan);
        row.given(engine, *clock);
        ASSERT_EQ(engine.phase(), row.phase);
        const auto command = Edition::endBreakCommand(engine);
        // The description is evaluated only if the check fails, and then the command does hold a
        // value.
        if (row.command)
            EXPECT_EQ(command, AppCommand::plain(*row.command));
        else
            EXPECT_FALSE(command) << command->description();
    }
}

TEST(EditionEndBreak, EscBeforeAPomodoroBreakLeavesTheTimerAndUncoversTheBreak)
{
    AppHarness app;
    app.perform(K::start);
    const Duration lead = app.model->timer().engine().plan().lead;
    // Leaves the lead less one second, 11 s for a lead of 12 s, so the break's effect is already
    // due while the phase is still focus.
    app.advance(app.model->timer().engine().remaining() - lead + Duration::seconds(1));
    ASSERT_EQ(app.phase(), P::focus);
    const Duration left = app.model->timer().engine().remaining();
    app.log.clear();
    app.perform(AppCommand::edition(EditionAction::endBreak));
    // Nothing follows the edition's command in the log: no skip or restart reaches the timer, and
    // the remaining time below is unchanged.
    EXPECT_THAT(commandsOf(app.log), ElementsAre("edition(endBreak)"));
    EXPECT_EQ(app.model->timer().engine().remaining(), left);
    EXPECT_TRUE(app.model->effects().breakUncovered);
    // The telemetry's Esc is for breaks only.
    auto* usage = dynamic_cast<UsageTelemetry*>(app.model->usage());
    ASSERT_TRUE(usage);
    EXPECT_FALSE(usage->escAt);
}

TEST(EditionUpdateMenuEntry, OneRowPerStateThatHasOne)
{
    struct Row {
        State state;
        bool reminder;
        std::optional<EditionMenuRow> row;
    };
    // Fills in the symbol and action that the rows have in common. Rows are compared as a whole,
    // so these are checked along with the texts.
    auto row = [](const char* title, bool enabled, std::optional<QString> badge = {},
                   std::optional<QString> spoken = {}) {
        EditionMenuRow r;
        r.title = QString::fromUtf8(title);
        r.symbol = "arrow.down.circle";
        r.badge = badge;
        r.spokenTitle = spoken;
        r.isEnabled = enabled;
        r.action = EditionAction::checkForUpdates;
        return r;
    };
    // The mode changes the wording only while an install is waiting, and that row is disabled. An
    // updater that isn't running has no row, whereas an idle one offers the check.
    const Row cases[] = {
        {{State::Kind::available, "2.1"}, false, row("Update Available", true, "2.1", "Update Available, version 2.1")},
        {{State::Kind::available, "2.1"}, true, row("Update Available", true, "2.1", "Update Available, version 2.1")},
        {{State::Kind::waitingForFocus, "2.1"}, false,
            row("Installs After This Focus", false, "2.1", "Installs After This Focus, version 2.1")},
        {{State::Kind::waitingForFocus, "2.1"}, true,
            row("Installs After This Break", false, "2.1", "Installs After This Break, version 2.1")},
        {{State::Kind::idle, {}}, false, row("Check for Updates", true)},
        {{State::Kind::notRunning, {}}, false, std::nullopt},
        {{State::Kind::notRunning, {}}, true, std::nullopt},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.state.kind)) + (c.reminder ? " reminder" : " pomodoro"));
        EXPECT_EQ(Edition::updateMenuEntry(c.state, c.reminder), c.row);
    }
}

TEST(EditionUpdateMenuRows, FollowTheUpdaterAndTheModeAndNoneWhenHidden)
{
    for (const BreakMode mode : {BreakMode::pomodoro, BreakMode::breakReminder}) {
        SCOPED_TRACE(toString(mode));
        AppHarness::Options options;
        options.mode = mode;
        AppHarness app(options);
        auto* updater = dynamic_cast<Updater*>(app.model->updates());
        ASSERT_TRUE(updater);
        // Not running: nothing to show or check.
        EXPECT_TRUE(Edition::updateMenuRows(false, *app.model).empty());

        // Puts the updater in the waiting state with version 3.0. The callback is empty because
        // the test looks at the menu, not at the install.
        updater->holdInstall("3.0", [] {});
        // updateMenuRowsOf returns a function that yields the rows when called, here at once.
        const auto rows = Edition::updateMenuRowsOf(*app.model)();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].title.toStdString(), mode == BreakMode::breakReminder
                ? "Installs After This Break"
                : "Installs After This Focus");
        EXPECT_EQ(rows[0].badge, QStringLiteral("3.0"));
        // Hiding wins even though an install is waiting.
        EXPECT_TRUE(Edition::updateMenuRows(true, *app.model).empty());
    }
}

TEST(EditionCheckForUpdates, AsksNothingWithoutAStartedFramework)
{
    AppHarness app;
    // Even after start() there is no running framework here, so the command is logged as performed
    // but the updates category stays silent.
    app.model->updates()->start();
    app.log.clear();
    app.perform(AppCommand::edition(EditionAction::checkForUpdates));
    EXPECT_THAT(commandsOf(app.log), ElementsAre("edition(checkForUpdates)"));
    EXPECT_THAT(app.log.messages(QStringLiteral("updates")), ::testing::IsEmpty());
}

TEST(EditionAboutRows, PrivacyThenSupportOnTheSite)
{
    const auto rows = Edition::aboutRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title.toStdString(), "Privacy policy");
    EXPECT_EQ(rows[0].destination, QUrl(QStringLiteral("https://quillet.app/privacy")));
    EXPECT_EQ(rows[1].title.toStdString(), "Support");
    EXPECT_EQ(rows[1].destination, QUrl(QStringLiteral("https://quillet.app/support")));

    // The widgets open the same addresses, in the same order.
    std::vector<QUrl> opened;
    // The group owns its link rows as child widgets, so the pointers found below are valid only as
    // long as it lives.
    std::unique_ptr<QWidget> group(Edition::makeAboutRows([&](const QUrl& url) { opened.push_back(url); }));
    const auto links = group->findChildren<SettingsLinkRow*>();
    ASSERT_EQ(links.size(), 2);
    // Clicking in the order found lets one comparison check both the addresses and their order.
    for (SettingsLinkRow* link : links) {
        link->click();
    }
    EXPECT_THAT(opened, ElementsAre(rows[0].destination, rows[1].destination));
    EXPECT_EQ(links[0]->title(), rows[0].title);
}

TEST(EditionTexts, SearchWordsAndRowsComeFromTheDirectTableOnEveryCall)
{
    EXPECT_EQ(Edition::telemetrySearchWords(),
        QStringList({"Usage data", "Analytics", "Privacy", "Share", "Statistics"}));
    EXPECT_EQ(Edition::aboutSearchWords(), QStringList({"Privacy policy", "Support"}));
    EXPECT_EQ(Edition::updatesSearchWords(),
        QStringList({"Updates", "Check for updates", "Check automatically", "Last checked"}));

    DirectTranslator translator;
    // The texts above were read without a translator. The same calls must now give marked ones,
    // which they could not if the first answers had been cached.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(Edition::aboutSearchWords(), QStringList({"«Privacy policy»", "«Support»"}));
    EXPECT_EQ(Edition::updatesSearchWords().value(3), QStringLiteral("«Last checked»"));
    EXPECT_EQ(Edition::telemetrySearchWords().value(0), QStringLiteral("«Usage data»"));
    EXPECT_EQ(Edition::aboutRows()[1].title, QStringLiteral("«Support»"));
    // The version is ours, not the table's.
    EXPECT_EQ(Edition::updateMenuEntry({State::Kind::available, "2.1"}, false)->spokenTitle,
        QStringLiteral("«Update Available, version »2.1"));
    // With the translator gone the plain texts must return, so the marked ones were not kept
    // either.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(Edition::aboutSearchWords(), QStringList({"Privacy policy", "Support"}));
}

// The relaunch from the model: the shell is really started, with /bin/true as
// the program, so whatever it starts once this test ends is harmless.
class EditionRelaunch : public ::testing::Test {
protected:
    // The executable is set for the whole process. Clearing it keeps one test's program from
    // reaching the next, and the test without a known file depends on that.
    void TearDown() override { Relaunch::setExecutable({}); }

    // Gives the severity of each matching line, so a single check covers both how many there were
    // and how serious they are. Categories carry a prefix, hence the comparison by their ending.
    static std::vector<QtMsgType> levelsOf(const LogCapture& log, const QString& prefix)
    {
        std::vector<QtMsgType> out;
        for (const CapturedLine& line : log.lines())
            if (line.category.endsWith(QStringLiteral(".app")) && line.message.startsWith(prefix))
                out.push_back(line.type);
        return out;
    }
};

TEST_F(EditionRelaunch, StartsTheShellThenQuits)
{
    AppHarness app;
    Relaunch::setExecutable(QStringLiteral("/bin/true"));
    app.log.clear();
    app.perform(K::relaunch);
    EXPECT_THAT(commandsOf(app.log), ElementsAre("relaunch"));
    EXPECT_THAT(levelsOf(app.log, QStringLiteral("Restarting")), ElementsAre(QtInfoMsg));
    // The harness counts requests to quit, so the test process itself goes on.
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(EditionRelaunch, WithoutAKnownProgramFileKeepsRunning)
{
    AppHarness app;
    app.log.clear();
    // No executable has been set, so nothing could be started again. The app warns and stays open,
    // and does not claim to be restarting.
    app.perform(K::relaunch);
    EXPECT_TRUE(app.log.contains(QStringLiteral("app"), QStringLiteral("Couldn't restart: the program's file is not known")));
    EXPECT_THAT(levelsOf(app.log, QStringLiteral("Couldn't restart")), ElementsAre(QtWarningMsg));
    EXPECT_TRUE(levelsOf(app.log, QStringLiteral("Restarting")).empty());
    EXPECT_EQ(app.terminations, 0);
}

} // namespace
} // namespace quillet
