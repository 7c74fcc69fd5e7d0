/*
 * Drives the mode settings page as a user would and checks that the page, the modes, the timer
 * engine and the kept mode agree. The base fixture starts the app in a given mode with the intro
 * done and shows the view; derived fixtures only pick another starting mode. Clicks go to the
 * tiles as mouse events, and the results are read from the model, the log and the memory rather
 * than from the view alone. Changes are checked in both directions, from page to model and back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include "app/mode_settings_view.h"
#include "settings/minutes_row.h"
#include "settings/number_field.h"
#include "tests/app/app_harness_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using K = AppCommand::Kind;
using P = FocusPhase;

// The default argument makes the constructor usable by TEST_F itself, while derived fixtures pass
// their own mode.
class ModeViewTest : public ::testing::Test {
public:
    // Static because the constructor calls it to initialize the harness, before the fixture's
    // members exist.
    static AppHarness::Options options(std::optional<BreakMode> mode)
    {
        AppHarness::Options o;
        o.mode = mode;
        o.intro = BreakModes::Intro::done;
        return o;
    }
    explicit ModeViewTest(std::optional<BreakMode> mode = BreakMode::pomodoro)
        : app(options(mode)), view(app.model->modes(), *app.model)
    {
        view.resize(520, 360);
        // Must come before the visibility checks: Qt reports a child as not visible while its
        // window is hidden, whatever its own state.
        view.show();
        drainEvents();
    }

    BreakModes& modes() { return app.model->modes(); }
    void click(QAbstractButton* tile)
    {
        // Far from the centre: the whole rounded area takes the click.
        const QPointF at(tile->width() - 8, tile->height() - 6);
        // For a tile of 200 by 60 the click lands at (192, 54), near the lower right corner.
        const QPointF global = tile->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        // The buttons argument is the state after the event, so the release reports none held
        // while the press reports the left one.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(tile, &press);
        QCoreApplication::sendEvent(tile, &release);
        drainEvents();
    }
    std::optional<BreakMode> kept()
    {
        // Waits for the memory before reading, so that a write still under way is not missed. A
        // failed read is returned as no mode.
        modes().waitForMemory();
        auto read = app.memory.read();
        return read.hasValue() ? read.value() : std::nullopt;
    }
    void render(const QString& name)
    {
        testing::saveRender(testing::renderWidget(view, view.palette().color(QPalette::Window)),
            QStringLiteral("mode_view_") + name);
    }

    // Must be declared before the view, which takes references into this harness's model.
    AppHarness app;
    ModeSettingsView view;
};

class NoModeTest : public ModeViewTest {
public:
    NoModeTest() : ModeViewTest(std::nullopt) {}
};

TEST_F(NoModeTest, PomodoroShowsSelectedYetChoosingItStillSwitches)
{
    ASSERT_FALSE(modes().mode().has_value());
    // The tile is checked although no mode is set, so a click cannot be dismissed just because its
    // tile already looks selected.
    EXPECT_TRUE(view.pomodoroTile()->isChecked());
    EXPECT_FALSE(view.breakReminderTile()->isChecked());
    EXPECT_FALSE(view.reminderSection()->isVisible());
    const int removals = app.deliveredRemovals();
    click(view.pomodoroTile());
    EXPECT_EQ(modes().mode(), BreakMode::pomodoro);
    EXPECT_EQ(kept(), BreakMode::pomodoro);
    // Counted relative to the value before the click, so removals delivered during startup do not
    // matter.
    EXPECT_EQ(app.deliveredRemovals(), removals + 1);
}

TEST_F(NoModeTest, ChoosingBreakReminderSwitchesFromNoMode)
{
    click(view.breakReminderTile());
    EXPECT_EQ(modes().mode(), BreakMode::breakReminder);
    EXPECT_EQ(kept(), BreakMode::breakReminder);
    EXPECT_TRUE(view.reminderSection()->isVisible());
}

TEST_F(ModeViewTest, ChoosingTheSelectedTileChangesNothing)
{
    app.perform(K::start);
    const int round = app.model->timer().engine().round();
    const int removals = app.deliveredRemovals();
    // Drops the lines logged by the start, so the empty log below speaks for the click alone.
    app.log.clear();
    click(view.pomodoroTile());
    EXPECT_EQ(app.phase(), P::focus);
    EXPECT_EQ(app.model->timer().engine().round(), round);
    EXPECT_EQ(app.deliveredRemovals(), removals);
    EXPECT_THAT(app.log.messages(QStringLiteral("timer")), ::testing::IsEmpty());
    EXPECT_TRUE(view.pomodoroTile()->isChecked());
}

TEST_F(ModeViewTest, SwitchingWhileAFocusRunsStopsItThenTheReminderWorks)
{
    app.perform(K::start);
    // Moves the old focus off zero; the elapsed check further down could not tell a new stretch
    // from the old one otherwise.
    app.advance(Duration::minutes(3));
    app.log.clear();
    click(view.breakReminderTile());
    const auto timerLines = app.log.messages(QStringLiteral("timer"));
    EXPECT_THAT(timerLines, ::testing::Contains("Event: phaseEnded(focus, stopped)"));
    // The old focus is gone; the reminder's work stretch starts on the new plan.
    EXPECT_EQ(app.phase(), P::focus);
    // Both modes are in the focus phase while working, so the plan is what shows that the switch
    // took place.
    EXPECT_TRUE(app.model->timer().engine().plan().repeatsForever);
    EXPECT_EQ(app.model->timer().engine().elapsed(), Duration::zero());
    EXPECT_TRUE(view.breakReminderTile()->isChecked());
    EXPECT_FALSE(view.pomodoroTile()->isChecked());
    EXPECT_EQ(kept(), BreakMode::breakReminder);
    render(QStringLiteral("reminder"));

    click(view.pomodoroTile());
    // Going back to pomodoro leaves the timer idle, whereas switching to the reminder started its
    // work stretch at once.
    EXPECT_EQ(app.phase(), P::idle);
    EXPECT_FALSE(app.model->timer().engine().plan().repeatsForever);
    EXPECT_FALSE(view.reminderSection()->isVisible());
    render(QStringLiteral("pomodoro"));
}

// Starts in reminder mode, so the section with the rows is visible without a click.
class ReminderViewTest : public ModeViewTest {
public:
    ReminderViewTest() : ModeViewTest(BreakMode::breakReminder) {}
};

TEST_F(ReminderViewTest, RowsAndSwitchWriteIntoTheModes)
{
    ASSERT_TRUE(view.reminderSection()->isVisible());
    EXPECT_EQ(view.workRow()->title().toStdString(), "Work length");
    EXPECT_EQ(view.breakRow()->title().toStdString(), "Break length");
    EXPECT_EQ(view.workRow()->field()->minimum(), 5);
    EXPECT_EQ(view.workRow()->field()->maximum(), 120);
    EXPECT_EQ(view.breakRow()->field()->minimum(), 1);
    EXPECT_EQ(view.breakRow()->field()->maximum(), 30);

    view.workRow()->field()->applyValue(40);
    // With a range of 1 to 30, 500 becomes 30, while the 40 above lies within 5 to 120 and passes
    // unchanged.
    view.breakRow()->field()->applyValue(500); // the field keeps it in range
    EXPECT_EQ(modes().workMinutes(), 40);
    EXPECT_EQ(modes().breakMinutes(), 30);
    // The timer follows the new lengths.
    EXPECT_EQ(app.model->timer().engine().plan().focusMinutes, 40);

    EXPECT_TRUE(view.quoteSwitch()->isChecked());
    view.quoteSwitch()->click();
    EXPECT_FALSE(modes().showsQuote());

    // A change made elsewhere shows in the rows.
    modes().setWorkMinutes(15);
    EXPECT_EQ(view.workRow()->value(), 15);
    // One reset must refresh both kinds of control: the row returns from 15 to the default, and
    // the switch turned off above is on again.
    modes().reset();
    EXPECT_EQ(view.workRow()->value(), BreakModes::kDefaultWorkMinutes);
    EXPECT_TRUE(view.quoteSwitch()->isChecked());
}

} // namespace
} // namespace quillet
