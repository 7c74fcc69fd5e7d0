/*
 * Checks the rows that MenuItems::build() makes from a timer display and its inputs, along with
 * the helpers for badges, shortcuts, card height and spoken names. The list test flattens each
 * item into one string, so that a whole menu, its order included, compares as a list of lines.
 * Timer pairs a FocusEngine with a manual clock, so a test reaches a state by sending commands and
 * letting time pass. The display is built after that, from the state the engine has reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "notch/menu_items.h"

namespace quillet {
namespace {

using ::testing::ElementsAreArray;
using K = AppCommand::Kind;
using Role = MenuItems::Role;

// One line per item: "—" for a separator, "card" for the card, else
// "<text>|<on/off>|<shortcut>|<symbol>" with the badge after a tab in the text.
std::vector<std::string> lines(const std::vector<MenuItems::Item>& items)
{
    std::vector<std::string> out;
    // The command is not part of the line, so a row with the wrong action would still match here.
    // EachItemNamesItsCommand covers that.
    for (const auto& item : items) {
        if (item.role == Role::separator)
            out.push_back("—");
        else if (item.role == Role::card)
            out.push_back("card");
        else
            out.push_back(item.text().toStdString() + "|" + (item.enabled ? "on" : "off") + "|"
                + item.shortcut.toString(QKeySequence::PortableText).toStdString() + "|" + item.symbol);
    }
    return out;
}

// The standard plan made to repeat forever. ListPerState pairs it with the reminder wording, and
// its menus have no skip, restart, stop or stats rows.
FocusPlan reminderPlan()
{
    FocusPlan plan = FocusPlan::standard();
    plan.repeatsForever = true;
    return plan;
}

struct Timer {
    explicit Timer(FocusPlan plan = FocusPlan::standard()) : engine(clock, std::move(plan)) {}
    // A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
    // goes on.
    void start() { ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue()); }
    void run(Duration by)
    {
        // The clock moves first, so that the engine catches up to the new time.
        clock->advance(by);
        engine.advance();
    }
    // Declared before the engine, which is constructed from it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine;
};

const std::vector<std::string> kFooter = {"Settings|on|Ctrl+,|gearshape", "Quit Quillet|on|Ctrl+Q|power"};
// The totals are zero because ListPerState leaves the summary at its defaults. The closing
// separator belongs to this block, so a menu without stats loses both together.
const std::vector<std::string> kStats = {"Today\t0 rounds · 0m|off||sun.max", "This Week\t0 rounds · 0m|off||calendar", "—"};
// Carries the default shortcut. The case that removes the shortcut spells out its own line.
const std::string kPlayEffect = "Play Effect|on|Meta+Ctrl+Alt+E|play.rectangle";
const std::string kEffects = "Effects|on||sparkles";

// Puts the parts one after another in a flat list, so each case writes out only the rows that
// differ from the shared ones.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Case {
    const char* name;
    bool reminder;
    // Runs before the display is built, while the function for the inputs runs after the defaults
    // are filled in and can override them.
    std::function<void(Timer&)> setUp;
    std::function<void(MenuItems::Inputs&)> inputs;
    std::vector<std::string> expected;
};

TEST(MenuItems, ListPerState)
{
    const auto none = [](MenuItems::Inputs&) {};
    const Case cases[] = {
        {"idle", false, [](Timer&) {}, none,
            join({{"card", "—", "Start Focus|on||play.fill", "Skip to Break|off||forward.end.fill",
                      "Restart Round|off||arrow.counterclockwise", "Stop Timer|off||stop.fill", "—", kPlayEffect,
                      kEffects, "—"},
                kStats, kFooter})},
        {"focus running", false, [](Timer& t) { t.start(); t.run(Duration::seconds(60)); }, none,
            join({{"card", "—", "Pause|on||pause.fill", "Skip to Break|on||forward.end.fill",
                      "Restart Round|on||arrow.counterclockwise", "Stop Timer|on||stop.fill", "—", kPlayEffect,
                      kEffects, "—"},
                kStats, kFooter})},
        {"paused", false,
            [](Timer& t) {
                // Paused with no time passed, which is enough to turn "Pause" into "Resume".
                t.start();
                ASSERT_TRUE(t.engine.handle(FocusCommand::pause).hasValue());
            },
            none,
            join({{"card", "—", "Resume|on||play.fill", "Skip to Break|on||forward.end.fill",
                      "Restart Round|on||arrow.counterclockwise", "Stop Timer|on||stop.fill", "—", kPlayEffect,
                      kEffects, "—"},
                kStats, kFooter})},
        {"finished focus held for the user", false, [](Timer& t) { t.start(); t.run(t.engine.remaining()); }, none,
            join({{"card", "—", "Start Break|on||play.fill", "Skip to Break|on||forward.end.fill",
                      "Restart Round|on||arrow.counterclockwise", "Stop Timer|on||stop.fill", "—", kPlayEffect,
                      kEffects, "—"},
                kStats, kFooter})},
        {"break", false,
            [](Timer& t) {
                t.start();
                // Advancing by exactly what remains ends the focus. The break then waits for the
                // user, as in the case above, and the second start begins it.
                t.run(t.engine.remaining());
                t.start();
            },
            none,
            join({{"card", "—", "Pause|on||pause.fill", "Skip Break|on||forward.end.fill",
                      "Restart Break|on||arrow.counterclockwise", "Stop Timer|on||stop.fill", "—", kPlayEffect,
                      kEffects, "—"},
                kStats, kFooter})},
        // Idle in the break-reminder mode has no primary button: card, separator, effect item.
        {"break reminder, idle", true, [](Timer&) {}, none,
            join({{"card", "—", kPlayEffect, kEffects, "—"}, kFooter})},
        {"break reminder, working", true, [](Timer& t) { t.start(); }, none,
            join({{"card", "—", "Pause|on||pause.fill", "—", kPlayEffect, kEffects, "—"}, kFooter})},
        {"effect playing, shortcut off", false, [](Timer&) {},
            [](MenuItems::Inputs& in) {
                // Playing turns the row into "Stop Effect", and the missing shortcut leaves its
                // field empty: "Stop Effect|on||stop.circle".
                in.effectPlaying = true;
                in.effectShortcut.reset();
            },
            join({{"card", "—", "Start Focus|on||play.fill", "Skip to Break|off||forward.end.fill",
                      "Restart Round|off||arrow.counterclockwise", "Stop Timer|off||stop.fill", "—",
                      "Stop Effect|on||stop.circle", kEffects, "—"},
                kStats, kFooter})},
        {"update available, and a row that cannot be chosen", true, [](Timer&) {},
            [](MenuItems::Inputs& in) {
                // The badge follows a tab in the text, giving "...version 2.1\tnew". The next row
                // has no badge, so its line has no tab, and it reads "off".
                in.updateRows.push_back({QStringLiteral("Update Available, version 2.1"), "arrow.down.circle",
                    QStringLiteral("new"), QStringLiteral("Update available"), true, EditionAction::checkForUpdates});
                in.updateRows.push_back({QStringLiteral("Installs After This Break, version 2.1"),
                    "arrow.down.circle", std::nullopt, std::nullopt, false, EditionAction::checkForUpdates});
            },
            join({{"card", "—", kPlayEffect, kEffects, "—",
                      "Update Available, version 2.1\tnew|on||arrow.down.circle",
                      "Installs After This Break, version 2.1|off||arrow.down.circle"},
                kFooter})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Timer timer(c.reminder ? reminderPlan() : FocusPlan::standard());
        c.setUp(timer);
        const ReminderWords words = reminderWording(true);
        // The wording is passed by pointer and is null for a standard plan. The words live in the
        // loop body, as long as the display that is given them.
        const TimerDisplay display(timer.engine, 0, 8, c.reminder ? &words : nullptr);
        MenuItems::Inputs inputs;
        inputs.effectShortcut = EffectShortcut::defaultShortcut();
        inputs.locale = QLocale::c();
        // Comes last so that a case can undo a default, as the one without a shortcut does.
        c.inputs(inputs);
        // Matches element by element, so a missing, extra or misplaced row fails the case.
        EXPECT_THAT(lines(MenuItems::build(display, inputs)), ElementsAreArray(c.expected));
    }
}

TEST(MenuItems, EachItemNamesItsCommand)
{
    Timer timer;
    timer.start();
    const TimerDisplay display(timer.engine, 0, 8);
    MenuItems::Inputs inputs;
    // The effect row's command is the same toggle whether it reads "Play" or "Stop", so the
    // expected list below names toggleShortcutEffect.
    inputs.effectPlaying = true;
    inputs.updateRows.push_back({QStringLiteral("Check"), "arrow.down.circle", {}, {}, true, EditionAction::checkForUpdates});
    std::vector<std::pair<Role, AppCommand>> commands;
    for (const auto& item : MenuItems::build(display, inputs)) {
        // The card and the separators must carry no command, and each other row must have one. A
        // row without one is reported by its title.
        if (item.role == Role::card || item.role == Role::separator)
            EXPECT_FALSE(item.command.has_value());
        else if (item.command)
            commands.emplace_back(item.role, *item.command);
        else
            ADD_FAILURE() << item.title.toStdString() << " performs nothing";
    }
    // Listed in menu order. The today and week rows name openSettings even though they are
    // disabled.
    const std::vector<std::pair<Role, AppCommand>> expected = {
        {Role::primary, AppCommand::plain(K::pause)},
        {Role::skip, AppCommand::plain(K::skip)},
        {Role::restart, AppCommand::plain(K::restart)},
        {Role::stop, AppCommand::plain(K::stop)},
        {Role::effect, AppCommand::plain(K::toggleShortcutEffect)},
        {Role::effects, AppCommand::plain(K::openEffectsSettings)},
        {Role::today, AppCommand::plain(K::openSettings)},
        {Role::week, AppCommand::plain(K::openSettings)},
        {Role::edition, AppCommand::edition(EditionAction::checkForUpdates)},
        {Role::settings, AppCommand::plain(K::openSettings)},
        {Role::quit, AppCommand::plain(K::quit)},
    };
    EXPECT_EQ(commands, expected);
}

TEST(MenuItems, StatsRowsCarryBadgeAndSpokenTotals)
{
    Timer timer;
    const TimerDisplay display(timer.engine, 3, 8);
    MenuItems::Inputs inputs;
    inputs.locale = QLocale::c();
    // 75 minutes becomes "1h 15m" in the badge, while the 300 minutes below become "5h" with no
    // minutes part.
    inputs.summary.today = {3, Duration::minutes(75)};
    inputs.summary.week = {12, Duration::minutes(300)};
    const auto items = MenuItems::build(display, inputs);
    const auto today = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.role == Role::today; });
    const auto week = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.role == Role::week; });
    ASSERT_NE(today, items.end());
    ASSERT_NE(week, items.end());
    EXPECT_EQ(today->text().toStdString(), "Today\t3 rounds · 1h 15m");
    // The spoken name writes the units out and uses commas in place of the tab and the dot.
    EXPECT_EQ(today->accessibleName.toStdString(), "Today, 3 rounds, 1 hour, 15 minutes");
    EXPECT_EQ(week->text().toStdString(), "This Week\t12 rounds · 5h");
    EXPECT_FALSE(today->enabled);
    EXPECT_FALSE(week->enabled);
}

TEST(MenuItems, TheStatsBadgeCountsOneRoundAsARound)
{
    const QLocale c = QLocale::c();
    // The singular is for exactly one round: zero takes the plural, and a single round with no
    // time still reads "1 round · 0m".
    const std::pair<StatsTotals, const char*> cases[] = {
        {{0, Duration::zero()}, "0 rounds · 0m"},
        {{1, Duration::zero()}, "1 round · 0m"},
        {{1, Duration::minutes(25)}, "1 round · 25m"},
        {{2, Duration::minutes(50)}, "2 rounds · 50m"},
    };
    for (const auto& [totals, badge] : cases) {
        SCOPED_TRACE(badge);
        EXPECT_EQ(MenuItems::statsBadge(totals, c).toStdString(), badge);
    }
}

TEST(MenuItems, EffectShortcutKeySequences)
{
    using M = EffectShortcut::Modifiers;
    // The first number is a key code and not a character: 14 gives E and 123 the left arrow. The
    // flags combine with a bitwise or, and command comes out as Meta while control comes out as
    // Ctrl.
    const std::pair<EffectShortcut, const char*> cases[] = {
        {EffectShortcut::defaultShortcut(), "Meta+Ctrl+Alt+E"}, // modifiers 11, key 14
        {{14, {M::shift}}, "Shift+E"},
        {{49, {M::control | M::shift}}, "Ctrl+Shift+Space"},
        {{123, {M::command}}, "Meta+Left"},
        {{122, {M::option}}, "Alt+F1"},
        {{36, {0}}, "Return"},
    };
    for (const auto& [shortcut, text] : cases) {
        SCOPED_TRACE(shortcut.text());
        // Portable text is the same on every platform, so the expected strings do not depend on
        // where the test runs.
        EXPECT_EQ(MenuItems::keySequence(shortcut).toString(QKeySequence::PortableText).toStdString(), text);
    }
    // A key the menu has no character for shows no shortcut at all.
    EXPECT_TRUE(MenuItems::keySequence({57, {M::control}}).isEmpty());
}

TEST(MenuItems, CardHeightGrowsWithTheRowsOfBars)
{
    Timer timer;
    TimerDisplay display(timer.engine, 0, 8);
    // Eight bars fit in a row. The first row adds 12 to the bare height of 84, and each further
    // row adds 9: 8 segments give 96, 9 give 105 and 17 give 114.
    const std::pair<std::size_t, int> cases[] = {{0, 84}, {1, 96}, {8, 96}, {9, 105}, {17, 114}};
    for (const auto& [segments, height] : cases) {
        // Written straight into the display, so the engine needs no plan with that many rounds.
        // Only the number of segments varies here.
        display.segments.assign(segments, 0.0);
        EXPECT_EQ(MenuItems::cardHeight(display), height) << segments << " segments";
    }
}

TEST(MenuItems, CardAccessibleNamePerLook)
{
    // One timer goes through all three looks in turn, so the order of the steps matters.
    Timer timer;
    EXPECT_EQ(MenuItems::cardAccessibleName(TimerDisplay(timer.engine, 2, 8)).toStdString(),
        "Ready to focus, 2 of 8 rounds today");
    timer.start();
    // One minute into a 25-minute focus leaves the 24 minutes named below. The daily count of 2 of
    // 8 appears only in the idle name.
    timer.run(Duration::seconds(60));
    EXPECT_EQ(MenuItems::cardAccessibleName(TimerDisplay(timer.engine, 2, 8)).toStdString(),
        "Focus · Round 1 of 4, 24 minutes left");
    // Runs the focus to its end without starting the break, which is the state that reads "Round 1
    // done".
    timer.run(timer.engine.remaining());
    EXPECT_EQ(MenuItems::cardAccessibleName(TimerDisplay(timer.engine, 2, 8)).toStdString(), "Round 1 done");
}

} // namespace
} // namespace quillet
