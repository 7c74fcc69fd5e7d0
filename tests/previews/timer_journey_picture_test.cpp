// The timer journey on a real offscreen window: its moment buttons, the
// cycle it walks while live, what a button press shows, the fade between
// moments and its 15-Hz subscription on the window's ticker.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "core/manual_clock.h"
#include "platform/fake/fake_window_visibility.h"
#include "previews/preview_ticker.h"
#include "previews/timer_journey_picture.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using M = NotchMoment;

class TimerJourneyPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticker_ = new PreviewTicker(&window_, visibility_);
        auto* layout = new QVBoxLayout(&window_);
        // Both callbacks are under the test's control: the first reads the manual clock through
        // its own shared pointer, and the second returns a constant, so what is drawn from it
        // doesn't vary between runs.
        journey_ = new TimerJourneyPicture([clock = clock_] { return clock->now(); }, [] { return 8e8; });
        layout->addWidget(journey_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    void advance(double seconds) { clock_->advance(Duration::fromSeconds(seconds)); }

    QStringList titles() const
    {
        QStringList out;
        for (const QPushButton* b : journey_->buttons())
            out << b->text();
        return out;
    }

    // Counts the updates the ticker asked for during these ticks, as a difference, because its
    // counter isn't reset.
    int updatesOver(int ticks)
    {
        const int before = ticker_->updatesAsked();
        for (int i = 0; i < ticks; ++i)
            ticker_->tick();
        return ticker_->updatesAsked() - before;
    }

    // repaint() paints at once, and the event round afterwards delivers what the painting left
    // queued. Tests call this before they look at the buttons or the subscription, which follow
    // the painting.
    void repaint()
    {
        journey_->repaint();
        QCoreApplication::processEvents();
    }

    // Starts well above zero, so a cycle start reckoned back from now, such as 9.5 s ago, is still
    // a positive time.
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(Duration::seconds(1000));
    FakeWindowVisibility visibility_;
    QWidget window_;
    PreviewTicker* ticker_ = nullptr;
    TimerJourneyPicture* journey_ = nullptr;
};

TEST_F(TimerJourneyPictureTest, OneButtonPerMomentOfTheCycle)
{
    EXPECT_EQ(titles(), (QStringList {"Focus", "Focus ends", "Break", "Break ends"}));
    for (const QPushButton* b : journey_->buttons()) {
        EXPECT_EQ(b->accessibleName(), b->text());
        EXPECT_EQ(b->accessibleDescription(), QStringLiteral("Shows this moment in the preview"));
    }

    ReminderWords words;
    // Only the work word is set, and the break keeps the title "Break".
    words.work = QStringLiteral("Work");
    journey_->setWords(words);
    // A reminder's cycle has two moments, so the buttons for the two endings go and asking for one
    // gives null.
    EXPECT_TRUE(journey_->isReminder());
    EXPECT_EQ(titles(), (QStringList {"Work", "Break"}));
    EXPECT_EQ(journey_->button(M::focusEnds), nullptr);
    journey_->setLive(true);
    // The focus takes 7 s and the break 5 s, so 11 s in the break has run for 4 s: 4 / 5 = 0.8.
    // One second more completes the 12 s and wraps round to the focus.
    advance(11);
    EXPECT_EQ(journey_->current(), (MomentAt {M::onBreak, 0.8}));
    advance(1);
    EXPECT_EQ(journey_->current().moment, M::focus) << "12 s in all";

    journey_->setWords(std::nullopt);
    EXPECT_EQ(titles().size(), 4);
}

TEST_F(TimerJourneyPictureTest, AStillJourneyShowsTheChosenMomentAtSixTenths)
{
    // Without being live the picture is held at 0.6 of the chosen moment, whatever the clock says.
    EXPECT_EQ(journey_->current(), (MomentAt {M::focus, 0.6}));
    const NotchMomentPicture::State state = journey_->pictureState();
    EXPECT_TRUE(state.standsAlone);
    EXPECT_EQ(state.day, (DayProgress {3, 8}));
    // At 0.6 of the focus, 0.4 is left, and 0.4 of 25 minutes is 10:00.
    EXPECT_EQ(momentText(state.moment, state.progress, 3, 8), "10:00");

    journey_->button(M::onBreak)->click();
    EXPECT_EQ(journey_->chosen(), M::onBreak);
    EXPECT_EQ(journey_->current(), (MomentAt {M::onBreak, 0.6}));
    advance(100);
    EXPECT_EQ(journey_->current(), (MomentAt {M::onBreak, 0.6})) << "still means still";
    // The buttons' checked state and weight are brought up to date through the event loop, while
    // chosen() and current() changed with the click itself.
    QCoreApplication::processEvents();
    EXPECT_TRUE(journey_->button(M::onBreak)->isChecked());
    EXPECT_EQ(journey_->button(M::onBreak)->font().weight(), QFont::DemiBold);
    EXPECT_FALSE(journey_->button(M::focus)->isChecked());
    EXPECT_EQ(journey_->button(M::focus)->font().weight(), QFont::Normal);

    // The screen reader hears buttons, the current one selected.
    QAccessibleInterface* breakButton = QAccessible::queryAccessibleInterface(journey_->button(M::onBreak));
    QAccessibleInterface* focusButton = QAccessible::queryAccessibleInterface(journey_->button(M::focus));
    // Both pointers are used right below, so a missing interface has to end the test here.
    ASSERT_TRUE(breakButton && focusButton);
    EXPECT_EQ(breakButton->role(), QAccessible::Button);
    EXPECT_EQ(breakButton->text(QAccessible::Name), QStringLiteral("Break"));
    EXPECT_EQ(breakButton->text(QAccessible::Description), QStringLiteral("Shows this moment in the preview"));
    // The button is checked as a widget, but it is announced as selected and not as checkable, so
    // that it is heard as a choice among moments and not as a switch.
    EXPECT_TRUE(breakButton->state().selected);
    EXPECT_FALSE(focusButton->state().selected);
    EXPECT_FALSE(breakButton->state().checkable);
    // A new palette (a dark theme) recolours the titles.
    QPalette dark = journey_->palette();
    // The current moment's title takes the WindowText colour and the others take PlaceholderText;
    // both reach the buttons as ButtonText, so a palette change has to be carried over to each.
    dark.setColor(QPalette::WindowText, QColor(250, 250, 250));
    dark.setColor(QPalette::PlaceholderText, QColor(120, 120, 130));
    journey_->setPalette(dark);
    EXPECT_EQ(journey_->button(M::onBreak)->palette().color(QPalette::ButtonText), QColor(250, 250, 250));
    EXPECT_EQ(journey_->button(M::focus)->palette().color(QPalette::ButtonText), QColor(120, 120, 130));

    ASSERT_TRUE(focusButton->actionInterface());
    // Pressing through the accessibility interface must choose the moment just as a mouse click
    // does.
    focusButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(journey_->chosen(), M::focus);
}

TEST_F(TimerJourneyPictureTest, PressingBreakGoesOnFromTheBreaksStart)
{
    journey_->setLive(true);
    advance(3);
    // Three seconds into a focus of 7 s.
    EXPECT_EQ(journey_->current(), (MomentAt {M::focus, 3 / 7.0}));
    journey_->button(M::onBreak)->click();
    // A press moves the start of the cycle back instead of jumping the clock. The focus (7 s) and
    // its ending (2.5 s) come before the break, so a start 9.5 s ago puts now exactly at the
    // break's beginning.
    EXPECT_EQ(journey_->start(), clock_->now() - Duration::fromSeconds(9.5));
    EXPECT_EQ(journey_->current(), (MomentAt {M::onBreak, 0}));
    advance(2.5);
    EXPECT_EQ(journey_->current(), (MomentAt {M::onBreak, 0.5}));
    // That makes 5 s since the press, the whole length of the break, and the end of a moment
    // already belongs to the next one.
    advance(2.5);
    EXPECT_EQ(journey_->current().moment, M::breakEnds);
    // The buttons follow the moment as it walks on.
    repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(journey_->button(M::breakEnds)->isChecked());
    EXPECT_FALSE(journey_->button(M::onBreak)->isChecked());
}

TEST_F(TimerJourneyPictureTest, LiveAtFifteenHertzAndStillUnderReduceMotion)
{
    // A journey that isn't live has nothing to redraw and stays off the ticker.
    EXPECT_FALSE(ticker_->isSubscribed(journey_));
    journey_->setLive(true);
    EXPECT_TRUE(ticker_->isSubscribed(journey_));
    EXPECT_TRUE(ticker_->isRunning());
    EXPECT_EQ(updatesOver(10), 5) << "every other tick";

    DisplayOptions still;
    still.reduceMotion = true;
    // The journey is still set live, yet reduce motion takes it off the ticker and holds the
    // picture at 0.6 of the chosen moment. With no other subscriber, the ticker stops too.
    journey_->setDisplayOptions(still);
    EXPECT_FALSE(ticker_->isSubscribed(journey_));
    EXPECT_FALSE(ticker_->isRunning());
    EXPECT_EQ(journey_->current(), (MomentAt {M::focus, 0.6}));
    // No fade either: a pressed moment shows at once.
    journey_->button(M::breakEnds)->click();
    EXPECT_FALSE(journey_->isFading());
    EXPECT_FALSE(ticker_->isSubscribed(journey_));

    // Motion resumes at the beginning of the moment pressed while still. The break's ending lasts
    // 2.5 s, so one second later it stands at 1 / 2.5 = 0.4.
    journey_->setDisplayOptions({});
    EXPECT_TRUE(ticker_->isSubscribed(journey_));
    advance(1);
    EXPECT_EQ(journey_->current(), (MomentAt {M::breakEnds, 0.4})) << "on from the pressed moment";
    journey_->hide();
    EXPECT_FALSE(ticker_->isSubscribed(journey_));

    // Coming back starts the cycle anew at its focus.
    advance(5);
    journey_->show();
    EXPECT_TRUE(ticker_->isSubscribed(journey_));
    EXPECT_EQ(journey_->chosen(), M::focus);
    EXPECT_EQ(journey_->current(), (MomentAt {M::focus, 0}));
}

TEST_F(TimerJourneyPictureTest, ANewMomentFadesInOverAThirdOfASecond)
{
    // Puts the focus picture on the window first, so the click changes a moment that has been
    // shown.
    repaint();
    journey_->button(M::focusEnds)->click();
    EXPECT_TRUE(journey_->isFading());
    EXPECT_TRUE(ticker_->isSubscribed(journey_)) << "ticks through the fade";
    // Roughly half of a third of a second. The 0.2 s added below makes 0.35 s, just past the end
    // of the fade.
    advance(0.15);
    repaint();
    const QImage middle = journey_->grab(journey_->pictureRect().toAlignedRect()).toImage();
    advance(0.2);
    EXPECT_FALSE(journey_->isFading());
    // The fade ends by the clock alone, but the subscription is looked at after one more painting
    // and a round of events.
    repaint();
    EXPECT_FALSE(ticker_->isSubscribed(journey_)) << "a still journey lets the ticker go";
    const QImage after = journey_->grab(journey_->pictureRect().toAlignedRect()).toImage();
    testing::saveRender(after, QStringLiteral("journey_focus_ends"));

    // Half way through, the done-coloured checkmark is only partly there.
    const QColor done(254, 163, 139);
    // Scores the pixel nearest to the done colour in the patch where the checkmark sits. An exact
    // match in red and green gives 255, each level of difference takes off one, and black falls
    // below 0 and so leaves the best at 0. Blue is not compared.
    const auto strongest = [&](const QImage& image) {
        int best = 0;
        for (int y = 4; y < 28; ++y)
            for (int x = 64; x < 90; ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best, 255 - std::abs(c.red() - done.red()) - std::abs(c.green() - done.green()));
            }
        return best;
    };
    // The middle of the fade must fall short by more than 20 levels, enough to tell a half-drawn
    // mark from a finished one.
    EXPECT_GT(strongest(after), strongest(middle) + 20);
}

TEST_F(TimerJourneyPictureTest, ThePictureSitsAboveTheButtons)
{
    journey_->setLine(OutlineLook::aurora);
    journey_->setCompanion(Companion::plant);
    // The height comes from the journey's own size hint plus some room for the layout's margins,
    // so the picture and the buttons both fit.
    window_.resize(460, journey_->sizeHint().height() + 20);
    QCoreApplication::processEvents();
    const QRectF picture = journey_->pictureRect();
    EXPECT_DOUBLE_EQ(picture.height(), 58);
    EXPECT_NEAR(picture.center().x(), journey_->width() / 2.0, 0.5);
    for (const QPushButton* b : journey_->buttons())
        EXPECT_GE(b->geometry().top(), 58 + TimerJourneyPicture::kColumnSpacing);
    const QImage image = journey_->grab().toImage();
    testing::saveRender(image, QStringLiteral("journey"));
    // The island's body is black in the middle of the picture.
    const QPoint middle = picture.center().toPoint() - QPoint(0, 20);
    const QColor c = image.pixelColor(middle);
    // The three channels together stay under 10, which allows for rounding but not for a tint.
    EXPECT_LT(c.red() + c.green() + c.blue(), 10);
    EXPECT_TRUE(journey_->pictureState().line);
    EXPECT_EQ(journey_->pictureState().companion, Companion::plant);
}

} // namespace
} // namespace quillet
