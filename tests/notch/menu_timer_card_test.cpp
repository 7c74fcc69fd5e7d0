/*
 * Drives a real focus engine on a hand-moved clock and checks what the menu's timer card makes of
 * it. Each test brings a Timer into some state, takes a TimerDisplay from its engine and gives
 * that to a MenuTimerCard, then reads back texts, bars, colours or the commands its buttons send.
 * The display is taken after the engine has been moved, and a later engine change reaches the card
 * through setContent. Clicks end in a recording callback and do not touch the engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "notch/menu_items.h"
#include "notch/menu_timer_card.h"
#include "notch/round_bars.h"
#include "notch/symbol_button.h"
#include "notch/timer_controls.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using K = AppCommand::Kind;

// An engine with the clock it reads. The clock must stay declared before the engine: members are
// initialised in declaration order, and the engine's constructor is handed the clock.
struct Timer {
    explicit Timer(FocusPlan plan = FocusPlan::standard()) : engine(clock, std::move(plan)) {}
    // A failed ASSERT here returns from this helper only; the calling test is marked failed but
    // runs on.
    void command(FocusCommand c) { ASSERT_TRUE(engine.handle(c).hasValue()); }
    // Moves time first and then lets the engine catch up with it, so a phase that ends within the
    // step has ended when this returns.
    void run(Duration by)
    {
        clock->advance(by);
        engine.advance();
    }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine;
};

// Only the repeating differs from the standard plan. The focus length stays 25 minutes, which is
// why reminder checks expect workLength(25) and 25:00.
FocusPlan reminderPlan()
{
    FocusPlan plan = FocusPlan::standard();
    plan.repeatsForever = true;
    return plan;
}

// The card on the menu's own ground, as the menu would size it, saved for a look by eye.
QImage render(MenuTimerCard& card, const QString& name)
{
    card.resize(MenuItems::kCardWidth, MenuItems::cardHeight(card.display()));
    const QImage image = testing::renderWidget(card, card.palette().color(QPalette::Window));
    testing::saveRender(image, QStringLiteral("menu_card_") + name);
    return image;
}

TEST(MenuTimerCard, DetailTextPerPhase)
{
    const ReminderWords words = reminderWording(true);
    Timer pomodoro;
    EXPECT_EQ(MenuTimerCard::detailText(pomodoro.engine, nullptr).toStdString(), "25 min focus");
    pomodoro.command(FocusCommand::start);
    pomodoro.run(Duration::seconds(90));
    // The phase's length, not what is left of it.
    EXPECT_EQ(MenuTimerCard::detailText(pomodoro.engine, nullptr).toStdString(), "25 min focus");
    // Lands exactly on the phase's end: 1500 s less the 90 already run leaves 1410. The argument
    // is worked out before the clock moves.
    pomodoro.run(pomodoro.engine.remaining());
    ASSERT_TRUE(pomodoro.engine.isDone());
    EXPECT_EQ(MenuTimerCard::detailText(pomodoro.engine, nullptr).toStdString(), "");
    // Starting from a finished focus phase begins the break.
    pomodoro.command(FocusCommand::start);
    EXPECT_EQ(MenuTimerCard::detailText(pomodoro.engine, nullptr).toStdString(), "5 min break");

    Timer reminder(reminderPlan());
    EXPECT_EQ(MenuTimerCard::detailText(reminder.engine, &words), words.workLength(25));
    // Makes sure the reminder wording differs from the plain one; otherwise the check above would
    // pass even if the words were ignored.
    EXPECT_NE(words.workLength(25).toStdString(), "25 min focus");

    // Minutes are cut toward zero.
    EXPECT_EQ(MenuTimerCard::focusMinutesText(Duration::seconds(119), nullptr).toStdString(), "1 min focus");
    EXPECT_EQ(MenuTimerCard::focusMinutesText(Duration::seconds(59), nullptr).toStdString(), "0 min focus");
}

// One row of the table below: setUp brings a fresh Timer into the state to show, and the rest is
// what the card should then say. A null label leaves the label unchecked.
struct Look {
    const char* name;
    FocusPlan plan;
    std::function<void(Timer&)> setUp;
    std::int64_t done;
    const char* label;
    const char* time;
    bool bars;
};

TEST(MenuTimerCard, ShowsTheDisplayAndSavesARender)
{
    // The focus row runs 65 s, so 25:00 becomes 23:55. The paused row stops without any time
    // passing and keeps 25:00.
    const Look looks[] = {
        {"idle", FocusPlan::standard(), [](Timer&) {}, 2, "Ready to focus", "25:00", true},
        {"focus", FocusPlan::standard(), [](Timer& t) { t.command(FocusCommand::start); t.run(Duration::seconds(65)); },
            2, "Focus · Round 1 of 4", "23:55", true},
        {"paused", FocusPlan::standard(),
            [](Timer& t) {
                t.command(FocusCommand::start);
                t.command(FocusCommand::pause);
            },
            9, "Paused · Round 1 of 4", "25:00", true},
        {"reminder", reminderPlan(), [](Timer& t) { t.command(FocusCommand::start); }, 0, nullptr, "25:00", false},
    };
    // Lives outside the loop because the rows pass it on by pointer.
    const ReminderWords words = reminderWording(true);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        Timer timer(look.plan);
        look.setUp(timer);
        const ReminderWords* w = look.plan.repeatsForever ? &words : nullptr;
        const TimerDisplay display(timer.engine, look.done, 8, w);
        MenuTimerCard card(display, MenuTimerCard::detailText(timer.engine, w), {}, {});
        const QImage image = render(card, QString::fromLatin1(look.name));
        if (look.label) {
            EXPECT_EQ(card.labelText().toStdString(), look.label);
        }
        EXPECT_EQ(card.timeText().toStdString(), look.time);
        EXPECT_EQ(card.roundBars() != nullptr, look.bars);
        // render() sized the card from card.display(), so this ties the card's own display to the
        // one it was given.
        EXPECT_EQ(image.height(), MenuItems::cardHeight(display));
        // Something is drawn on the rounded ground: not one flat colour.
        const QRgb corner = image.pixel(0, 0);
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixel(x, y) != corner;
        EXPECT_TRUE(inked);
        // The card's screen-reader name is the menu item's.
        EXPECT_EQ(card.accessibleName(), MenuItems::cardAccessibleName(display));
    }
}

TEST(MenuTimerCard, ControlsPerformTheirCommands)
{
    Timer timer;
    timer.command(FocusCommand::start);
    std::vector<AppCommand> sent;
    // The callback holds `sent` by reference, so `sent` is declared first and outlives the card.
    MenuTimerCard card(TimerDisplay(timer.engine, 0, 8), {}, [&](const AppCommand& c) { sent.push_back(c); }, {});
    card.resize(MenuItems::kCardWidth, 96);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    TimerControls* controls = card.controls();
    ASSERT_TRUE(controls->isCompact());
    // The click order is the order expected in `sent`. The engine is running, so the primary
    // button stands for pause.
    for (SymbolButton* button : {controls->restartButton(), controls->primaryButton(), controls->skipButton()})
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(sent, (std::vector<AppCommand> {AppCommand::plain(K::restart), AppCommand::plain(K::pause),
                        AppCommand::plain(K::skip)}));

    // A new display changes what the primary button sends.
    timer.command(FocusCommand::pause);
    card.setContent(TimerDisplay(timer.engine, 0, 8), {});
    sent.clear();
    // Uses the controls pointer fetched before setContent, so the card has to update its controls
    // in place, not replace them.
    QTest::mouseClick(controls->primaryButton(), Qt::LeftButton, {}, controls->primaryButton()->rect().center());
    EXPECT_EQ(sent, (std::vector<AppCommand> {AppCommand::plain(K::resume)}));
}

TEST(MenuTimerCard, BarsUseTheAccentAndAFainterTrackUnlessContrastIsUp)
{
    Timer timer;
    MenuTimerCard card(TimerDisplay(timer.engine, 3, 8), {}, {}, {});
    // roundBars() is null for a display without bars, so this must stop the test before the
    // pointer is used.
    ASSERT_NE(card.roundBars(), nullptr);
    EXPECT_EQ(card.roundBars()->fill(), card.palette().color(QPalette::Highlight));
    // Compared with a tolerance because a QColor keeps its alpha as an integer, and alphaF() gives
    // back a rounded value.
    EXPECT_NEAR(card.roundBars()->track().alphaF(), MenuTimerCard::kTrackOpacity, 0.01);
    DisplayOptions contrast;
    contrast.increaseContrast = true;
    // The options are changed on a card that already exists, and its bars must follow without a
    // new card.
    card.setDisplayOptions(contrast);
    EXPECT_NEAR(card.roundBars()->track().alphaF(), MenuTimerCard::kContrastTrackOpacity, 0.01);
    render(card, QStringLiteral("contrast"));
}

} // namespace
} // namespace quillet
