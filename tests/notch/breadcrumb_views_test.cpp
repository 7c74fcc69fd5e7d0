/*
 * Drives the two cards of the note feature, the one that asks and the one that shows a note back,
 * and checks their words, focus, commands and drawn pixels. The ask tests pair a real note model
 * with a real focus engine on a hand-moved clock. Typing goes from the field into the model and
 * model changes come back to the field, while Save and Skip come out as commands that the tests
 * only collect. Rendered images are saved under a name, and some are measured pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAnimationDriver>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "notch/breadcrumb.h"
#include "notch/breadcrumb_ask_view.h"
#include "notch/breadcrumb_show_view.h"
#include "platform/fake/fake_announcer.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::ManualAnimations;

using Kind = AppCommand::Kind;

// Reports a pause of a million seconds whatever the clock says, so typing elsewhere never delays
// the note in these tests.
class NoTyping final : public InputIdleReading {
public:
    Duration sinceTyping() const override { return Duration::seconds(1'000'000); }
    Duration sinceClicking() const override { return Duration::seconds(1'000'000); }
    Duration sinceAnyInput() const override { return Duration::seconds(1'000'000); }
};

// The island's dark ground under the card, then the card.
QImage render(QWidget& view, const QString& name)
{
    // The black ground matters beyond looks: the pixel helpers below tell ink and button fill from
    // the background by brightness, with thresholds that assume it.
    const QImage image = testing::renderWidget(view, QColor(0, 0, 0));
    testing::saveRender(image, name);
    return image;
}

// Drives an engine to `round`'s focus, finished and held, or one step on
// into the break that follows it.
class Timer {
public:
    // The engine is built from clock, which therefore has to stay declared before it.
    explicit Timer(FocusPlan plan = FocusPlan::standard()) : engine(clock, std::move(plan)) {}

    // Starts whatever is idle or held and runs whatever is running to its end, passing through the
    // breaks in between, until the wanted focus is done. The 100 steps bound the loop, so a round
    // that is never reached fails instead of hanging. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void holdFinishedFocus(int round)
    {
        for (int step = 0; step < 100; ++step) {
            if (engine.phase() == FocusPhase::focus && engine.isDone() && engine.round() == round)
                return;
            if (engine.phase() == FocusPhase::idle || engine.isDone()) {
                ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue());
            } else {
                // The clock moves first by exactly the time left, then the engine is told to catch
                // up. The next pass finds the phase finished or already changed.
                clock->advance(engine.remaining());
                engine.advance();
            }
        }
        FAIL() << "never reached round " << round;
    }

    // Expects a finished focus to be held, as holdFinishedFocus() leaves it; the start command
    // then begins the break.
    void startBreak() { ASSERT_TRUE(engine.handle(FocusCommand::start).hasValue()); }

    // Built anew at each call. A test that moves the clock or the engine has to fetch another one
    // and hand it to the view.
    TimerDisplay display() const { return TimerDisplay(engine, 2, 8); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FocusEngine engine;
};

// Focused time equals the goal and the ending is completed, which is what the model needs to open
// an ask.
SessionRecord finishedRound(int round)
{
    SessionRecord r;
    r.round = round;
    r.goal = Duration::minutes(25);
    r.focused = Duration::minutes(25);
    r.ending = PhaseEnding::completed;
    return r;
}

class AskViewTest : public ::testing::Test {
public:
    AskViewTest()
    {
        Breadcrumb::Services s;
        s.clock = std::make_shared<ManualClock>();
        s.input = std::make_shared<NoTyping>();
        s.enabled = [] { return true; };
        s.quiet = [] { return false; };
        s.announcer = std::make_shared<FakeAnnouncer>();
        // Scheduled waits are dropped, so the ask does not close by itself however long a test
        // takes.
        s.schedule = [](Duration, Duration, std::function<void()>) {};
        crumb = std::make_unique<Breadcrumb>(std::move(s));
        const SessionRecord r = finishedRound(3);
        crumb->handle({FocusEvent::phaseEnded(FocusPhase::focus, r.ending), FocusEvent::sessionRecorded(r)},
            FocusPhase::focus, true);
        timer.holdFinishedFocus(3);
    }

    // The size and the inset of 36 are the numbers the layout checks rely on, such as the right
    // edge at 500 - 36. Commands land in sent and are not passed on to the model, so the ask stays
    // open after a Return or an Escape, and one test can send several.
    std::unique_ptr<BreadcrumbAskView> makeView()
    {
        auto view = std::make_unique<BreadcrumbAskView>(*crumb, finishedRound(3), timer.engine, timer.display(), 36,
            [this](const AppCommand& command) { sent.push_back(command.kind); });
        view->resize(500, 236);
        return view;
    }

    // Keyboard focus needs an active window. Without the wait, hasFocus() could still be false for
    // a field that was given the focus.
    std::unique_ptr<BreadcrumbAskView> showView()
    {
        auto view = makeView();
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }

    Timer timer;
    std::unique_ptr<Breadcrumb> crumb;
    std::vector<Kind> sent;
};

// The break named here has not started yet, so its length comes from the engine's plan. After
// round 3 it is the short one of 5:00, after round 4 the long one of 15:00.
TEST_F(AskViewTest, HeaderNamesTheComingBreakAndTheRoundDone)
{
    ASSERT_TRUE(crumb->askedRound().has_value());
    auto view = makeView();
    EXPECT_EQ(view->nextBreakText(), QStringLiteral("Short break \u00B7 5:00"));
    EXPECT_EQ(view->roundText(), QStringLiteral("Round 3 done"));
    EXPECT_EQ(view->headerElement()->accessibleName(), QStringLiteral("Short break \u00B7 5:00, Round 3 done"));
    render(*view, QStringLiteral("ask_round3"));

    Timer fourth;
    fourth.holdFinishedFocus(4);
    EXPECT_EQ(BreadcrumbAskView::nextBreakText(fourth.engine, fourth.display()), QStringLiteral("Long break \u00B7 15:00"));

    // A break of 90 s and a fraction shows its length rounded up.
    FocusPlan plan = FocusPlan::standard();
    plan.testMinutes = FocusPlan::TestMinutes {1, 2, 3};
    Timer test(plan);
    test.holdFinishedFocus(1);
    EXPECT_EQ(BreadcrumbAskView::nextBreakText(test.engine, test.display()),
        QStringLiteral("Short break \u00B7 ") + QString::number(plan.shortBreakLength().toSeconds() / 60, 'f', 0)
            + QStringLiteral(":00"));
}

TEST_F(AskViewTest, OnceTheBreakRunsTheHeaderShowsTheDisplaysLabelAndTime)
{
    auto view = makeView();
    timer.startBreak();
    ASSERT_TRUE(isBreak(timer.engine.phase()));
    TimerDisplay display = timer.display();
    view->setTimer(timer.engine, display);
    EXPECT_EQ(view->nextBreakText(), display.label + QStringLiteral(" \u00B7 ") + display.time);

    // 61 s into a break of 5:00 leaves 3:59, the time checked below. The view learns of it only
    // through setTimer() with a fresh display.
    timer.clock->advance(Duration::seconds(61));
    display = timer.display();
    view->setTimer(timer.engine, display);
    EXPECT_EQ(view->nextBreakText(), display.label + QStringLiteral(" \u00B7 ") + display.time);
    EXPECT_TRUE(view->nextBreakText().endsWith(QStringLiteral("3:59"))) << view->nextBreakText().toStdString();
    render(*view, QStringLiteral("ask_break_running"));
}

// Each typed key reaches the model at once, without a command. Return sends the save command and
// nothing more, which is why the model can still be given other words afterwards to check the way
// back to the field.
TEST_F(AskViewTest, TypingSetsTheNotesTextAndReturnSaves)
{
    auto view = showView();
    view->field()->setFocus();
    QTest::keyClicks(view->field(), QStringLiteral("fix the parser"));
    EXPECT_EQ(crumb->text(), QStringLiteral("fix the parser"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(view->saveButton()->isEnabled());
    render(*view, QStringLiteral("ask_typed"));

    QTest::keyClick(view->field(), Qt::Key_Return);
    EXPECT_EQ(sent, std::vector<Kind> {Kind::saveBreadcrumb});

    // The note changing elsewhere shows in the field.
    crumb->setText(QStringLiteral("other words"));
    EXPECT_EQ(view->field()->text(), QStringLiteral("other words"));
}

// Both ways send the same command. The second entry can appear because nothing here acts on the
// first.
TEST_F(AskViewTest, EscapeSkipsAndTheSkipPillToo)
{
    auto view = showView();
    view->field()->setFocus();
    QTest::keyClick(view->field(), Qt::Key_Escape);
    EXPECT_EQ(sent, std::vector<Kind> {Kind::skipBreadcrumb});
    QTest::mouseClick(view->skipButton(), Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<Kind> {Kind::skipBreadcrumb, Kind::skipBreadcrumb}));
}

// The pill is disabled for blank text, so the click does nothing. Return is not blocked by the
// view: it still sends the command, and refusing a blank note is left to the model.
TEST_F(AskViewTest, ABlankNoteCannotBeSavedWithThePillButReturnStillAsks)
{
    auto view = showView();
    render(*view, QStringLiteral("ask_empty"));
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n\t ")}) {
        crumb->setText(text);
        EXPECT_FALSE(view->saveButton()->isEnabled());
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        EXPECT_TRUE(sent.empty());
    }
    view->field()->setFocus();
    QTest::keyClick(view->field(), Qt::Key_Return);
    EXPECT_EQ(sent, std::vector<Kind> {Kind::saveBreadcrumb});

    crumb->setText(QStringLiteral("x"));
    ASSERT_TRUE(view->saveButton()->isEnabled());
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<Kind> {Kind::saveBreadcrumb, Kind::saveBreadcrumb}));
}

// The field does not take the focus just by being shown. It follows the model's hasKeyboard flag
// in both directions, and a new view also has to read the flag once at the start, since no change
// will arrive to tell it.
TEST_F(AskViewTest, TheFieldTakesTheFocusWhenTheNoteGetsTheKeyboard)
{
    auto view = showView();
    EXPECT_FALSE(view->field()->hasFocus());
    crumb->setHasKeyboard(true);
    EXPECT_TRUE(view->field()->hasFocus());
    crumb->setHasKeyboard(false);
    EXPECT_FALSE(view->field()->hasFocus());

    // A view shown while the note already has the keyboard starts focused.
    crumb->setHasKeyboard(true);
    view.reset();
    auto second = showView();
    EXPECT_TRUE(second->field()->hasFocus());
}

TEST_F(AskViewTest, TheFieldCarriesTheWordsForTheScreenReader)
{
    auto view = showView();
    QLineEdit* field = view->field();
    EXPECT_EQ(field->accessibleName(), QStringLiteral("What were you working on?"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("A few words to pick up from"));
    EXPECT_EQ(field->accessibleDescription(),
        QStringLiteral("This will help you get back into your work quickly after the break. Return saves and starts "
                       "the break. Escape skips."));
    EXPECT_EQ(view->skipButton()->text(), QStringLiteral("Skip"));
    EXPECT_EQ(view->saveButton()->text(), QStringLiteral("Save"));
    // The pills sit at the trailing edge, Skip before Save, inside the inset.
    EXPECT_LT(view->skipButton()->geometry().right(), view->saveButton()->geometry().left());
    // The view is 500 wide with an inset of 36, so Save has to end by 464. The field's left edge
    // is 50: the inset plus 14.
    EXPECT_LE(view->saveButton()->geometry().right(), 500 - 36);
    EXPECT_EQ(view->saveButton()->height(), 30);
    EXPECT_EQ(field->geometry().left(), 36 + 14);
}

// The Save pill's capsule in a render: its width and the blue of its fill.
struct Pill {
    int width = 0;
    int blue = 0;
};

// Scans one row through the middle and takes the distance between the outermost blue pixels, so
// label pixels in between that fail the test do not matter. With blue from x = 10 to x = 69 the
// width is 60; with none it is 0.
Pill measurePill(const QImage& image, const QRect& area)
{
    Pill pill;
    const int y = area.center().y();
    int left = -1, right = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb c = image.pixel(x, y);
        // Blue must be bright and also stand at least 41 above red, so white or grey pixels do not
        // pass as fill.
        if (qBlue(c) > 60 && qBlue(c) > qRed(c) + 40) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    // Above the label, where only the capsule's fill is.
    pill.blue = qBlue(image.pixel(area.center().x(), area.top() + 4));
    pill.width = left < 0 ? 0 : right - left + 1;
    return pill;
}

// Pressed, the capsule shrinks to 96 % of its width, and its blue falls by about 15 of 255 (0.06 *
// 255 = 15.3). With reduce motion the width must not change at all, but the darkening stays, so
// the press can still be seen.
TEST_F(AskViewTest, APressedPillShrinksAndDarkensButOnlyDarkensWithReduceMotion)
{
    crumb->setText(QStringLiteral("note"));
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        // Created before the view, so it is in place before any animation starts and is destroyed
        // only after the view.
        ManualAnimations animations;
        auto view = showView();
        DisplayOptions options;
        options.reduceMotion = reduceMotion;
        view->setDisplayOptions(options);
        QAbstractButton* save = view->saveButton();
        // Taken once and used for all three measurements: the shrinking shows in the drawing
        // inside the button's rectangle.
        const QRect area = save->geometry();
        const Pill before = measurePill(render(*view, QStringLiteral("ask_pill")), area);

        QTest::mousePress(save, Qt::LeftButton);
        // Steps the animation by hand, so the picture does not depend on how fast the test runs.
        animations.step(60);
        animations.step(200);
        const Pill pressed = measurePill(
            render(*view, reduceMotion ? QStringLiteral("ask_pill_pressed_reduced") : QStringLiteral("ask_pill_pressed")),
            area);
        QTest::mouseRelease(save, Qt::LeftButton);
        animations.step(60);
        animations.step(200);
        const Pill after = measurePill(render(*view, QStringLiteral("ask_pill")), area);

        EXPECT_GT(before.width, 50);
        if (reduceMotion)
            EXPECT_EQ(pressed.width, before.width);
        else
            EXPECT_NEAR(pressed.width, before.width * 0.96, 1.5);
        EXPECT_NEAR(pressed.blue, before.blue - 0.06 * 255, 3);
        // After the release both values must return exactly, without the tolerance allowed for the
        // pressed state.
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.blue, before.blue);
    }
}

std::unique_ptr<BreadcrumbShowBackView> showBack(const QString& note, int width = 440)
{
    auto view = std::make_unique<BreadcrumbShowBackView>(2, note, TimerDisplay::Tone::focus, 36);
    view->resize(width, 96);
    return view;
}

// How many columns of the note's area have ink on them.
int inkedColumns(const QImage& image, int top)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) > 60) {
                // A column counts once however many inked pixels it has, hence the break. The
                // result measures how wide the text runs, not how heavy it is.
                ++columns;
                break;
            }
    return columns;
}

// Drawn as markup, "<b>x</b>" would leave about as much ink as a lone "x". Drawn as text it has
// eight characters instead of one, so well over four times the inked columns are expected.
TEST(ShowBackViewTest, TheNoteIsPlainTextMarkupIncluded)
{
    auto markup = showBack(QStringLiteral("<b>x</b>"));
    auto plain = showBack(QStringLiteral("x"));
    EXPECT_EQ(markup->noteLines(), QStringList {QStringLiteral("<b>x</b>")});
    const int noteTop = 40; // below the header row
    const int markupInk = inkedColumns(render(*markup, QStringLiteral("show_back_markup")), noteTop);
    const int plainInk = inkedColumns(render(*plain, QStringLiteral("show_back_plain")), noteTop);
    EXPECT_GT(plainInk, 3);
    EXPECT_GT(markupInk, plainInk * 4); // the angle brackets and the tags are drawn

    auto image = showBack(QStringLiteral("<img src=\"file:///etc/hostname\">"));
    // The lines are joined with nothing between them, so the check holds only if no character of
    // the tag was taken out or acted on.
    EXPECT_EQ(image->noteLines().join(QString()), QStringLiteral("<img src=\"file:///etc/hostname\">"));
}

TEST(ShowBackViewTest, ShowsTwoLinesAtMostAndCutsTheRest)
{
    const QString twoLines = QStringLiteral("Write the migration for the stats table and its tests");
    auto two = showBack(twoLines);
    const QStringList shown = two->noteLines();
    ASSERT_EQ(shown.size(), 2);
    // Joining with one space gives back the whole note, so the line was broken at a space and
    // nothing was cut.
    EXPECT_EQ(shown.join(QLatin1Char(' ')), twoLines);
    render(*two, QStringLiteral("show_back_two_lines"));

    const QString longNote = twoLines + QStringLiteral(", then review the island view, the menu and the settings pane");
    auto cut = showBack(longNote);
    const QStringList lines = cut->noteLines();
    ASSERT_EQ(lines.size(), 2);
    // Only the second line carries the ellipsis. The first must still be the untouched beginning
    // of the note.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    EXPECT_TRUE(longNote.startsWith(lines[0]));
    render(*cut, QStringLiteral("show_back_cut"));
}

TEST(ShowBackViewTest, HeaderAndScreenReaderElement)
{
    auto view = showBack(QStringLiteral("fix the parser"));
    EXPECT_EQ(view->headingText(), QStringLiteral("You were working on"));
    EXPECT_EQ(view->roundText(), QStringLiteral("Round 2"));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("You were working on"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("fix the parser"));
    // The card is a single element for the screen reader, with the heading as its name and the
    // note as its value. Child elements would have the same words read twice.
    EXPECT_EQ(element->childCount(), 0);

    // The heading takes the tone's colour.
    const QImage image = render(*view, QStringLiteral("show_back_focus"));
    const TimerDisplay::Color tone = TimerDisplay::color(TimerDisplay::Tone::focus);
    const QColor want = QColor::fromRgbF(static_cast<float>(tone.red), static_cast<float>(tone.green),
        static_cast<float>(tone.blue));
    // Looks for one pixel of exactly the tone's colour in the header's first 30 rows. One is
    // enough, because the smoothed edges of letters blend with the black ground and only their
    // full strokes keep the pure colour.
    bool found = false;
    for (int y = 0; y < 30 && !found; ++y)
        for (int x = 36; x < 200 && !found; ++x)
            found = image.pixel(x, y) == want.rgb();
    EXPECT_TRUE(found);
}

} // namespace
} // namespace quillet
