/*
 * Checks the row of restart, primary and skip buttons by giving it timer displays and clicking it
 * as a user would. The fixture builds and shows the controls with a callback that records each
 * command, so a test can compare what was sent with what the display offered. Other tests look at
 * names and tooltips, the disabled look, the press animation and the two sizes. Clicks need a
 * shown window, and the animation tests need time stepped by hand.
 */
#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "notch/symbol_button.h"
#include "notch/timer_controls.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::ManualAnimations;

using Kind = AppCommand::Kind;
using Action = TimerDisplay::PrimaryAction;

// The titles are set here so that tests can compare exact texts; each test then changes the flags
// it is about.
TimerDisplay idleDisplay()
{
    const FocusEngine engine(std::make_shared<ManualClock>(), FocusPlan::standard());
    TimerDisplay display(engine, 0, 8);
    display.primaryTitle = QStringLiteral("Start");
    display.restartTitle = QStringLiteral("Restart Round");
    display.skipTitle = QStringLiteral("Skip Round");
    return display;
}

// Resizes the widget to its size hint before rendering, so positions inside the image must be read
// after this call. The black ground lets a pixel's grey value stand for how bright the symbol is.
QImage render(QWidget& widget, const QString& name)
{
    widget.adjustSize();
    const QImage image = testing::renderWidget(widget, QColor(0, 0, 0));
    testing::saveRender(image, QStringLiteral("controls_") + name);
    return image;
}

// googletest makes a new fixture for each test, so the record starts empty. Tests that loop over
// cases share one fixture and must clear it themselves.
class TimerControlsTest : public ::testing::Test {
public:
    std::unique_ptr<TimerControls> make(const TimerDisplay& display, bool compact = false)
    {
        // The callback holds a pointer to the fixture, so the controls must not outlive it. The
        // tests keep them in local variables, which are gone before the fixture is destroyed.
        auto controls = std::make_unique<TimerControls>(display, compact,
            [this](const AppCommand& command) { sent.push_back(command); });
        // A row with every button hidden is empty; the window still needs a size to be shown.
        controls->resize(controls->sizeHint().expandedTo(QSize(1, 1)));
        controls->show();
        // A googletest ASSERT can only be used in a function returning void, so a window that
        // fails to appear is reported here but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controls.get()));
        return controls;
    }

    // Every command in the order it arrived, from all controls made by this fixture.
    std::vector<AppCommand> sent;
};

TEST_F(TimerControlsTest, ShowsTheButtonsTheDisplayOffersAndEachSendsItsCommand)
{
    // The three flags say which buttons must be visible. The symbol is checked even when the
    // primary button is hidden, but its command only when it can be clicked.
    struct Case {
        const char* name;
        std::function<void(TimerDisplay&)> setUp;
        bool restart, primary, skip;
        const char* symbol;
        Kind primaryKind;
    };
    const Case cases[] = {
        {"idle", [](TimerDisplay& d) { d.canRestart = true; d.canSkip = true; },
            true, true, true, "play.fill", Kind::start},
        {"running", [](TimerDisplay& d) {
             d.primaryAction = Action::pause;
             d.canRestart = d.canSkip = true;
         }, true, true, true, "pause.fill", Kind::pause},
        {"paused", [](TimerDisplay& d) {
             d.primaryAction = Action::resume;
             d.canRestart = d.canSkip = true;
         }, true, true, true, "play.fill", Kind::resume},
        {"no_primary", [](TimerDisplay& d) {
             d.hasPrimary = false;
             d.canRestart = d.canSkip = true;
         }, true, false, true, "play.fill", Kind::start},
        {"reminder", [](TimerDisplay& d) {
             // A reminder hides restart and skip even though this display allows both; only the
             // primary button is left.
             d.isReminder = true;
             d.primaryAction = Action::pause;
             d.canRestart = d.canSkip = true;
         }, false, true, false, "pause.fill", Kind::pause},
        {"reminder_idle", [](TimerDisplay& d) {
             d.isReminder = true;
             d.hasPrimary = false;
             // Stopping is allowed here and still no button shows, so the whole row is empty. This
             // is the case that needs the minimum window size in make.
             d.canStop = true;
         }, false, false, false, "play.fill", Kind::start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerDisplay display = idleDisplay();
        c.setUp(display);
        auto controls = make(display);
        render(*controls, QString::fromLatin1(c.name));

        // isHidden tells whether the button itself was hidden, whereas isVisible would also depend
        // on its parent window being shown.
        EXPECT_EQ(!controls->restartButton()->isHidden(), c.restart);
        EXPECT_EQ(!controls->primaryButton()->isHidden(), c.primary);
        EXPECT_EQ(!controls->skipButton()->isHidden(), c.skip);
        EXPECT_EQ(controls->primaryButton()->symbol(), c.symbol);
        EXPECT_EQ(controls->restartButton()->symbol(), "arrow.counterclockwise");
        EXPECT_EQ(controls->skipButton()->symbol(), "forward.end.fill");
        // There is no stop button, whatever the display allows.
        EXPECT_EQ(controls->findChildren<SymbolButton*>().size(), 3);

        std::vector<Kind> expected;
        // The cases share one record, so commands from the case before must go first.
        sent.clear();
        if (c.restart) {
            // The clicks go from restart to primary to skip, and the expected list is built
            // alongside. Comparing whole lists then catches a missing, doubled or misrouted
            // command.
            QTest::mouseClick(controls->restartButton(), Qt::LeftButton);
            expected.push_back(Kind::restart);
        }
        if (c.primary) {
            QTest::mouseClick(controls->primaryButton(), Qt::LeftButton);
            expected.push_back(c.primaryKind);
        }
        if (c.skip) {
            QTest::mouseClick(controls->skipButton(), Qt::LeftButton);
            expected.push_back(Kind::skip);
        }
        std::vector<Kind> got;
        for (const AppCommand& command : sent) {
            // These commands consist of their kind alone, so comparing the kinds below is enough.
            EXPECT_FALSE(command.hasPayload());
            got.push_back(command.kind);
        }
        EXPECT_EQ(got, expected);
    }
}

TEST_F(TimerControlsTest, ButtonsAreNamedAfterTheDisplaysTitlesAndFollowItsChanges)
{
    TimerDisplay display = idleDisplay();
    display.canSkip = true;
    auto controls = make(display);
    EXPECT_EQ(controls->primaryButton()->accessibleName(), QStringLiteral("Start"));
    EXPECT_EQ(controls->primaryButton()->toolTip(), QStringLiteral("Start"));
    EXPECT_EQ(controls->restartButton()->accessibleName(), QStringLiteral("Restart Round"));
    EXPECT_EQ(controls->skipButton()->toolTip(), QStringLiteral("Skip Round"));

    display.primaryAction = Action::pause;
    display.primaryTitle = QStringLiteral("Pause");
    // One call has to renew the symbol, the tooltip and the command together. If the command
    // lagged behind, the button would show pause but send start.
    controls->setDisplay(display);
    EXPECT_EQ(controls->primaryButton()->symbol(), "pause.fill");
    EXPECT_EQ(controls->primaryButton()->toolTip(), QStringLiteral("Pause"));
    QTest::mouseClick(controls->primaryButton(), Qt::LeftButton);
    // ASSERT, not EXPECT, because the next line reads the first element and must not run on an
    // empty record.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, Kind::pause);
}

TEST_F(TimerControlsTest, ADisabledSkipIsFaintTakesNoClickAndKeepsItsTooltip)
{
    TimerDisplay display = idleDisplay();
    display.canSkip = false;
    display.canRestart = true;
    auto controls = make(display);
    SymbolButton* skip = controls->skipButton();
    EXPECT_FALSE(skip->isEnabled());
    // Faintness goes with being disabled: restart, which is enabled in the same row, must keep the
    // normal style.
    EXPECT_TRUE(skip->usesTertiaryStyle());
    EXPECT_FALSE(controls->restartButton()->usesTertiaryStyle());
    EXPECT_LT(skip->symbolColor().alphaF(), controls->restartButton()->symbolColor().alphaF());

    QTest::mouseClick(skip, Qt::LeftButton);
    EXPECT_TRUE(sent.empty());

    const QPoint centre = skip->rect().center();
    // The event is sent directly instead of waiting for the hover delay. The disabled button has
    // to answer it, so the user can still learn what it does.
    QHelpEvent help(QEvent::ToolTip, centre, skip->mapToGlobal(centre));
    QApplication::sendEvent(skip, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Skip Round"));
    // The tooltip belongs to the whole application, so it is put away before the rendering and the
    // tests that follow.
    QToolTip::hideText();

    // The faint style shows in the pixels too: the skip symbol is dimmer than restart's.
    const QImage image = render(*controls, QStringLiteral("skip_disabled"));
    // Finds the lightest pixel inside a button. Geometry is relative to the controls, which is
    // also the image's origin, and QRect's bottom and right are the last pixels inside, hence the
    // inclusive loops.
    const auto brightest = [&](QWidget* w) {
        int best = 0;
        const QRect r = w->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                best = std::max(best, qGray(image.pixel(x, y)));
        return best;
    };
    // The wide space between the limits, 240 and 110, keeps small differences in antialiasing from
    // deciding the result.
    EXPECT_GT(brightest(controls->restartButton()), 240);
    EXPECT_LT(brightest(skip), 110);
}

TEST_F(TimerControlsTest, APressedButtonShrinksAndDarkensButOnlyDarkensWithReduceMotion)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        // Made anew for each pass and before the controls, so it is destroyed after them.
        ManualAnimations animations;
        auto controls = make(idleDisplay());
        DisplayOptions options;
        options.reduceMotion = reduceMotion;
        controls->setDisplayOptions(options);
        SymbolButton* primary = controls->primaryButton();
        EXPECT_DOUBLE_EQ(primary->targetScale(), 1.0);
        EXPECT_DOUBLE_EQ(primary->targetBrightness(), 0.0);

        QTest::mousePress(primary, Qt::LeftButton);
        EXPECT_TRUE(primary->isDown());
        // Reduced motion removes only the shrinking. The darkening stays, so a press can still be
        // seen.
        EXPECT_DOUBLE_EQ(primary->targetScale(), reduceMotion ? 1.0 : SymbolButton::kPressedScale);
        EXPECT_DOUBLE_EQ(primary->targetBrightness(), -0.06);
        // Half-way through the 0.12 s the look is between the two; then it settles.
        animations.step(0);
        // Steps add up: 60 ms is half of the 120 ms, and the 100 after it makes 160, past the end,
        // where the values must equal their targets exactly.
        animations.step(60);
        EXPECT_LT(primary->currentBrightness(), 0.0);
        EXPECT_GT(primary->currentBrightness(), -0.06);
        animations.step(100);
        EXPECT_DOUBLE_EQ(primary->currentScale(), primary->targetScale());
        EXPECT_DOUBLE_EQ(primary->currentBrightness(), -0.06);
        // White darkened by 0.06 gives 0.94 in each channel. The tolerance covers the rounding
        // when the colour is stored in whole steps.
        EXPECT_NEAR(primary->symbolColor().redF(), 0.94, 0.005);
        render(*controls, reduceMotion ? QStringLiteral("pressed_reduced") : QStringLiteral("pressed"));

        // The button is released where it was pressed, which completes a click. The command is
        // therefore sent once for each pass, and the record is cleared for the next.
        QTest::mouseRelease(primary, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(primary->targetScale(), 1.0);
        EXPECT_DOUBLE_EQ(primary->targetBrightness(), 0.0);
        // The way back takes the same 120 ms, so these 160 ms finish it and the symbol is pure
        // white again.
        animations.step(60);
        animations.step(100);
        EXPECT_DOUBLE_EQ(primary->currentScale(), 1.0);
        EXPECT_EQ(primary->symbolColor(), QColor(Qt::white));
        ASSERT_EQ(sent.size(), 1u);
        sent.clear();
    }
}

TEST_F(TimerControlsTest, CompactControlsAreSmallerAndCloser)
{
    TimerDisplay display = idleDisplay();
    display.canSkip = true;
    // Both sizes come from the same display, so any difference between them is due to the compact
    // flag alone.
    auto island = make(display, false);
    auto card = make(display, true);
    EXPECT_EQ(island->layout()->spacing(), TimerControls::kSpacing);
    EXPECT_EQ(card->layout()->spacing(), TimerControls::kCompactSpacing);
    // Both rows keep the primary symbol one step above its neighbours: title over title3 in the
    // normal size, title2 over body in the compact one.
    EXPECT_EQ(island->primaryButton()->symbolSize(), TextStyles::Style::title);
    EXPECT_EQ(card->primaryButton()->symbolSize(), TextStyles::Style::title2);
    EXPECT_EQ(island->skipButton()->symbolSize(), TextStyles::Style::title3);
    EXPECT_EQ(card->restartButton()->symbolSize(), TextStyles::Style::body);
    // The primary button is the biggest; the whole padded square takes clicks.
    EXPECT_GT(island->primaryButton()->width(), island->skipButton()->width());
    EXPECT_GT(island->sizeHint().width(), card->sizeHint().width());
    render(*card, QStringLiteral("compact"));
    card.reset(); // offscreen windows overlap: clicks would land on the card

    SymbolButton* skip = island->skipButton();
    // A point one pixel from the corner lies in the padding, away from the symbol in the middle,
    // so the click shows that the whole square responds.
    QTest::mouseClick(skip, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, Kind::skip);
}

} // namespace
} // namespace quillet
