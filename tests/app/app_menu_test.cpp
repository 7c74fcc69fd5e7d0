/*
 * Checks the tray menu against a model built by the harness: which rows it lists in each mode,
 * which command a row sends, how an open menu keeps up with the timer, and where it opens. A test
 * changes the model or the clock, then calls rebuild(), tickOnce() or popup(), and reads the
 * QMenu's actions back as text or triggers one and reads the commands out of the log. The menu is
 * empty until it is first rebuilt or opened, so rows are looked up only after that. Rows are found
 * by their role property, not by title, because titles follow the timer's state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QWidgetAction>

#include "app/app_menu.h"
#include "notch/menu_timer_card.h"
#include "tests/app/app_harness_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using K = AppCommand::Kind;
using Role = MenuItems::Role;

// "—" for a separator, "card <height>" for the card, else "<text>|<on/off>|<shortcut>".
std::vector<std::string> lines(const QMenu& menu)
{
    // The card is tested for first because a QWidgetAction is a QAction too and would otherwise be
    // printed as an ordinary row. PortableText keeps shortcuts spelled the same on every platform,
    // so an enabled Settings row gives "Settings|on|Ctrl+,".
    std::vector<std::string> out;
    for (QAction* action : menu.actions()) {
        if (auto* card = qobject_cast<QWidgetAction*>(action))
            out.push_back("card " + std::to_string(card->defaultWidget()->minimumHeight()));
        else if (action->isSeparator())
            out.push_back("—");
        else
            out.push_back(action->text().toStdString() + "|" + (action->isEnabled() ? "on" : "off") + "|"
                + action->shortcut().toString(QKeySequence::PortableText).toStdString());
    }
    return out;
}

// Returns the first ordinary row with this role, or null. A property that was never set converts
// to 0, so a separator or the card could pass for the role whose value is 0; the two extra
// conditions rule that out.
QAction* item(const QMenu& menu, Role role)
{
    for (QAction* action : menu.actions())
        if (action->property(AppMenu::kRoleProperty).toInt() == static_cast<int>(role)
            && !qobject_cast<QWidgetAction*>(action) && !action->isSeparator())
            return action;
    // Null is a normal answer here: the rows that exist depend on the mode and on the timer.
    return nullptr;
}

// Takes the harness options as a parameter so that a derived fixture can start the same menu in
// another mode.
class AppMenuTest : public ::testing::Test {
public:
    explicit AppMenuTest(AppHarness::Options options = {}) : app(std::move(options)), menu(*app.model) {}

    // Triggers the row as a user's choice would and returns the commands that followed. The log is
    // cleared first, so commands used to set up a test don't count. A disabled row yields an empty
    // list, since QAction ignores trigger() when disabled.
    std::vector<std::string> choose(Role role)
    {
        QAction* action = item(*menu.menu(), role);
        // ASSERT_NE can't be used in a function that returns a value, so a missing row is reported
        // here and the null check below keeps the test from crashing.
        EXPECT_NE(action, nullptr);
        app.log.clear();
        if (action)
            action->trigger();
        // Lets work posted to the event loop run before the log is read.
        drainEvents();
        return commandsOf(app.log);
    }

    // Must be declared before the menu, which is constructed from its model and has to be
    // destroyed before it.
    AppHarness app;
    AppMenu menu;
};

TEST_F(AppMenuTest, PomodoroListFromTheModel)
{
    app.model->preferences().setPlayEffectShortcut(EffectShortcut::defaultShortcut());
    menu.rebuild();
    // With an idle timer Start Focus is the one timer row that is enabled. The tab in the stats
    // rows splits title from figures: QMenu draws what follows it in the shortcut column.
    EXPECT_THAT(lines(*menu.menu()),
        ElementsAre("card 96", "—", "Start Focus|on|", "Skip to Break|off|", "Restart Round|off|", "Stop Timer|off|",
            "—", "Play Effect|on|Meta+Ctrl+Alt+E", "Effects|on|", "—", "Today\t0 rounds · 0m|off|",
            "This Week\t0 rounds · 0m|off|", "—", "Settings|on|Ctrl+,", "Quit Quillet|on|Ctrl+Q"));
    ASSERT_NE(menu.primaryItem(), nullptr);
    EXPECT_EQ(menu.primaryItem()->property(AppMenu::kSymbolProperty).toString().toStdString(), "play.fill");
    EXPECT_FALSE(menu.primaryItem()->icon().isNull());
    ASSERT_NE(menu.card(), nullptr);
    EXPECT_EQ(menu.card()->minimumWidth(), MenuItems::kCardWidth);

    // Off: no shortcut; a playing effect reads "Stop Effect".
    app.model->preferences().setPlayEffectShortcut(std::nullopt);
    // Starts the effect on the stage itself, so the new title can only come from the state that
    // rebuild() reads.
    app.model->effects().stage().play(
        app.model->effects().makeScene(SceneVariant::choose(ScreenEffect::snowfall, false, true), false));
    menu.rebuild();
    QAction* effect = item(*menu.menu(), Role::effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->text().toStdString(), "Stop Effect");
    EXPECT_TRUE(effect->shortcut().isEmpty());
    EXPECT_THAT(choose(Role::effect), ElementsAre("toggleShortcutEffect"));
}

class ReminderMenuTest : public AppMenuTest {
public:
    // Static because it is called for the base class argument, before the fixture object exists.
    static AppHarness::Options reminder()
    {
        AppHarness::Options options;
        options.mode = BreakMode::breakReminder;
        options.intro = BreakModes::Intro::pending; // so nothing starts by itself
        return options;
    }
    ReminderMenuTest() : AppMenuTest(reminder()) {}
};

TEST_F(ReminderMenuTest, IdleHasNoTimerItemsAndNoStats)
{
    menu.rebuild();
    // Compared with the pomodoro list, the card is 84 high instead of 96, and the timer rows go
    // together with the separator after them, as do the stats rows.
    EXPECT_THAT(lines(*menu.menu()), ElementsAre("card 84", "—", "Play Effect|on|Meta+Ctrl+Alt+E", "Effects|on|", "—",
                                         "Settings|on|Ctrl+,", "Quit Quillet|on|Ctrl+Q"));
    EXPECT_EQ(menu.primaryItem(), nullptr);
    EXPECT_EQ(menu.skipItem(), nullptr);

    // An explicit start works although the intro is still pending. Pause then appears as the only
    // timer row.
    app.perform(K::start);
    menu.rebuild();
    EXPECT_THAT(lines(*menu.menu()), ElementsAre("card 84", "—", "Pause|on|", "—", "Play Effect|on|Meta+Ctrl+Alt+E",
                                         "Effects|on|", "—", "Settings|on|Ctrl+,", "Quit Quillet|on|Ctrl+Q"));
    EXPECT_THAT(choose(Role::primary), ElementsAre("pause"));
}

TEST_F(AppMenuTest, EveryItemPerformsItsCommand)
{
    app.perform(K::start);
    menu.rebuild();
    EXPECT_THAT(choose(Role::primary), ElementsAre("pause"));
    // Built while running, chosen after a pause: the timer decides, not the title.
    app.perform(K::resume);
    menu.rebuild();
    ASSERT_EQ(menu.primaryItem()->text().toStdString(), "Pause");
    app.perform(K::pause);
    EXPECT_THAT(choose(Role::primary), ElementsAre("resume"));

    // Quit comes last because the loop goes on to use the same harness for every entry.
    const std::pair<Role, const char*> cases[] = {
        {Role::restart, "restart"},
        {Role::skip, "skip"},
        {Role::stop, "stop"},
        {Role::effects, "openEffectsSettings"},
        {Role::settings, "openSettings"},
        {Role::quit, "quit"},
    };
    for (const auto& [role, command] : cases) {
        SCOPED_TRACE(command);
        // Stop leaves the timer idle, and restart, skip and stop are disabled then, so the timer
        // is started again whenever an earlier entry ended it.
        if (app.phase() == FocusPhase::idle)
            app.perform(K::start);
        menu.rebuild();
        EXPECT_THAT(choose(role), ElementsAre(command));
    }
    // Exactly one: quit reached the program's exit, and none of the other rows did.
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(AppMenuTest, InformingRowsAndBrokenUpdateRowsPerformNothing)
{
    // The menu gets a function instead of a fixed list; the rows it returns show up with the next
    // rebuild().
    menu.setUpdateRows([] {
        return std::vector<EditionMenuRow> {
            {QStringLiteral("Update Available, version 2.1"), "arrow.down.circle", QStringLiteral("new"),
                QStringLiteral("Update available, version 2.1"), true, EditionAction::checkForUpdates},
        };
    });
    menu.rebuild();
    EXPECT_THAT(choose(Role::today), IsEmpty());
    EXPECT_THAT(choose(Role::week), IsEmpty());

    QAction* update = item(*menu.menu(), Role::edition);
    ASSERT_NE(update, nullptr);
    // Title and badge are joined with a tab, while the accessible name is kept in a property of
    // its own, with its own wording.
    EXPECT_EQ(update->text().toStdString(), "Update Available, version 2.1\tnew");
    EXPECT_EQ(update->property(AppMenu::kAccessibleNameProperty).toString().toStdString(),
        "Update available, version 2.1");
    EXPECT_THAT(choose(Role::edition), ElementsAre("edition(checkForUpdates)"));
    // Without its represented action, or with one that is no action, nothing.
    update->setData({});
    EXPECT_THAT(choose(Role::edition), IsEmpty());
    // A bare toInt() would turn both the empty value and this text into 0, which could pass for a
    // real action. 99 tests the other way to be wrong, a number outside the known actions.
    update->setData(QStringLiteral("checkForUpdates"));
    EXPECT_THAT(choose(Role::edition), IsEmpty());
    update->setData(99);
    EXPECT_THAT(choose(Role::edition), IsEmpty());
}

TEST_F(AppMenuTest, CardCommandsRefreshTheItemsAtOnce)
{
    app.perform(K::start);
    menu.rebuild();
    ASSERT_EQ(menu.primaryItem()->text().toStdString(), "Pause");
    app.log.clear();
    // There is no rebuild() after this call, so the title, symbol and card checked below must have
    // been refreshed by performFromCard itself.
    menu.performFromCard(AppCommand::plain(K::pause));
    EXPECT_THAT(commandsOf(app.log), ElementsAre("pause"));
    EXPECT_EQ(menu.primaryItem()->text().toStdString(), "Resume");
    EXPECT_EQ(menu.primaryItem()->property(AppMenu::kSymbolProperty).toString().toStdString(), "play.fill");
    EXPECT_EQ(menu.card()->display().primaryAction, TimerDisplay::PrimaryAction::resume);

    // Refused (already paused), and still refreshed: an outside change shows.
    app.model->timer().perform(FocusCommand::reset);
    // The reset went straight to the timer, so the row still read "Resume" until now. The refresh
    // must not depend on the command having had an effect.
    menu.performFromCard(AppCommand::plain(K::pause));
    EXPECT_EQ(menu.primaryItem()->text().toStdString(), "Start Focus");
    EXPECT_FALSE(menu.stopItem()->isEnabled());
    EXPECT_FALSE(menu.skipItem()->isEnabled());
}

TEST_F(AppMenuTest, TickKeepsCardAndItemsCurrentWithoutChangingTheList)
{
    app.perform(K::start);
    menu.rebuild();
    const auto before = lines(*menu.menu());
    ASSERT_EQ(menu.card()->timeText().toStdString(), "25:00");
    // 25:00 is 1500 s; less 61 s leaves 1439 s, which is 23:59. The extra second makes both the
    // minutes and the seconds change.
    app.advance(Duration::seconds(61));
    menu.tickOnce();
    EXPECT_EQ(menu.card()->timeText().toStdString(), "23:59");
    // The focus ends while the menu is open: titles follow, nothing is added.
    app.finishPhase();
    menu.tickOnce();
    EXPECT_EQ(menu.primaryItem()->text().toStdString(), "Start Break");
    EXPECT_EQ(menu.card()->minimumHeight(), 96);
    // Only the number of rows is compared, because the titles are meant to differ by now.
    EXPECT_EQ(lines(*menu.menu()).size(), before.size());
}

// Pure geometry, without a window. In the last check the screen is 300 high and the menu 324, so
// neither above nor below can work: the top goes to 0 and the icon may be covered.
TEST(AppMenuPlacement, BesideTheIconAndNeverOverIt)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize menu(373, 324);
    struct Case {
        const char* name;
        QRect icon;
        QPoint at;
    };
    // For the first case the icon ends at 1257 + 22 = 1279, so the menu starts at 1279 - 373 =
    // 906, and 777 - 324 = 453 ends it right above the icon. For the low right panel, 600 + 324
    // would pass 800, so the bottoms align: 622 - 324 = 298.
    const Case cases[] = {
        // Right-aligned with the icon where its left edge would run off.
        {"bottom panel, right", {1257, 777, 22, 22}, {906, 453}},
        {"bottom panel, left", {2, 777, 22, 22}, {2, 453}},
        {"top panel, right", {1257, 1, 22, 22}, {906, 23}},
        {"top panel, left", {2, 1, 22, 22}, {2, 23}},
        {"left panel", {1, 400, 22, 22}, {23, 400}},
        // Bottom-aligned with the icon where its top would run the menu off.
        {"right panel, low", {1257, 600, 22, 22}, {884, 298}},
        // A tray that tells only the pointer: the menu ends just above it.
        {"pointer only, low", {700, 790, 1, 1}, {700, 466}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = AppMenu::placeBeside(c.icon, menu, screen);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(screen.contains(QRect(at, menu)));
        EXPECT_FALSE(QRect(at, menu).intersects(c.icon));
    }
    // No room beside the icon at all: on the screen, even if over the icon.
    EXPECT_EQ(AppMenu::placeBeside({1257, 277, 22, 22}, menu, QRect(0, 0, 1280, 300)), QPoint(906, 0));
}

TEST_F(AppMenuTest, OpensBesideTheTrayIconAndASecondCallClosesIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // QRect::right() and bottom() name the last pixel inside, so this icon stops one pixel short
    // of the corner.
    const QRect icon(area.right() - 22, area.bottom() - 22, 22, 22);
    menu.popupBeside(icon, icon.center());
    drainEvents();
    ASSERT_TRUE(menu.menu()->isVisible());
    const QRect shown = menu.menu()->geometry();
    // The expected place is worked out from the size the menu really got, since that depends on
    // fonts and style.
    EXPECT_EQ(shown.topLeft(), AppMenu::placeBeside(icon, shown.size(), area));
    EXPECT_FALSE(shown.intersects(icon));
    // Touching without overlap means a difference of one, because bottom() is inclusive.
    EXPECT_EQ(shown.bottom(), icon.top() - 1) << "just above an icon at the bottom";
    EXPECT_TRUE(menu.isTicking());

    menu.popupBeside(icon, icon.center());
    drainEvents();
    EXPECT_FALSE(menu.menu()->isVisible());
}

TEST_F(AppMenuTest, TheReleaseOfThePressThatOpenedTheMenuChoosesNothing)
{
    QMenu& shown = *menu.menu();
    menu.popup(QPoint(40, 40));
    drainEvents();
    QAction* quit = item(shown, Role::quit);
    ASSERT_NE(quit, nullptr);
    const QPoint row = shown.actionGeometry(quit).center();
    // button() is the button that caused the event, so a move has none, while buttons is what is
    // still held down: the left one during the drag, nothing after the release.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(row), QPointF(shown.mapToGlobal(row)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(&shown, &event);
    };
    // The button still down from the tray icon: the pointer travels to Quit
    // and lets go there.
    for (int i = 0; i < 8; ++i)
        send(QEvent::MouseMove, Qt::LeftButton);
    // Quit has to be the highlighted row here, or the release would choose nothing anyway and the
    // test would prove nothing.
    ASSERT_EQ(shown.activeAction(), quit);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    drainEvents();
    EXPECT_EQ(app.terminations, 0);
    EXPECT_TRUE(shown.isVisible());

    // A click of its own on the row quits.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    // Same release as before, but this time the press was made inside the menu, and that makes it
    // a choice.
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    drainEvents();
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(AppMenuTest, OpeningRebuildsAndTicksClosingStops)
{
    EXPECT_FALSE(menu.isTicking());
    // Nothing is built in the constructor; popup() below fills the list without a call to
    // rebuild().
    EXPECT_TRUE(menu.menu()->actions().isEmpty());
    menu.popup(QPoint(40, 40));
    drainEvents();
    EXPECT_TRUE(menu.isTicking());
    EXPECT_FALSE(menu.menu()->actions().isEmpty());
    ASSERT_NE(menu.card(), nullptr);

    // What the card and the menu look like, for a look by eye.
    menu.menu()->adjustSize();
    // Only writes a picture; no check depends on it.
    testing::saveRender(menu.menu()->grab().toImage(), QStringLiteral("app_menu_idle"));

    menu.menu()->hide();
    drainEvents();
    EXPECT_FALSE(menu.isTicking());
}

} // namespace
} // namespace quillet
