/*
 * Checks a widget that draws one small bar per timer segment, eight to a row, through its layout
 * numbers, its painted pixels and its animation. Most tests build a display with chosen segments,
 * hand it to a view with pure red fill and pure green track, then compare cell rectangles or exact
 * pixel colours. The animation tests show the view first and change its display afterwards,
 * because a change is judged against the values already drawn. The last test reads what a screen
 * reader would get.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>
#include <memory>
#include <vector>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "notch/round_bars.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::ManualAnimations;

const QColor kFill(255, 0, 0);
const QColor kTrack(0, 255, 0);

// The engine is only needed to construct the display. Replacing the segments afterwards lets a
// test choose bar values directly, including ones outside zero to one.
TimerDisplay displayWith(std::vector<double> segments)
{
    const FocusEngine engine(std::make_shared<ManualClock>(), FocusPlan::standard());
    TimerDisplay display(engine, 3, 8);
    display.segments = std::move(segments);
    return display;
}

// The height follows the view's own size hint, so the row count decides it. It is raised to at
// least 1 because a display without segments has a hint of 0, and the test for that case still
// reads pixel row 0.
std::unique_ptr<RoundBars> bars(const TimerDisplay& display, int width = 200)
{
    auto view = std::make_unique<RoundBars>(display);
    view->setFill(kFill);
    view->setTrack(kTrack);
    view->resize(width, std::max(1, view->sizeHint().height()));
    return view;
}

// The returned image is the unscaled one on a transparent ground, so tests can tell clear pixels
// from painted ones. The dark, enlarged copy is only for the saved picture.
QImage render(RoundBars& view, const QString& name)
{
    const QImage image = testing::renderWidget(view, Qt::transparent);
    // Saved larger on a dark ground, so the 4-point bars can be looked at.
    QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(QColor(0, 0, 0));
    {
        // The inner block ends this painter before the image is scaled and saved.
        QPainter p(&shown);
        p.drawImage(0, 0, image);
    }
    testing::saveRender(shown.scaled(shown.size() * 3), QStringLiteral("round_bars_") + name);
    return image;
}

// toPoint rounds to the nearest whole pixel, so a point such as 3.95 reads pixel 4. Sample points
// should keep clear of bar edges.
QRgb at(const QImage& image, QPointF p) { return image.pixel(p.toPoint()); }

TEST(RoundBarsTest, NineRoundsMakeARowOfEightAndOneBarUnderTheFirstColumn)
{
    auto view = bars(displayWith({1, 1, 1, 1, 1, 1, 1, 1, 0.5}));
    EXPECT_EQ(view->rowCount(), 2);
    EXPECT_EQ(view->columnCount(), 8);
    // Two bars of 4 with a gap of 5 make 13, which puts the second row's top at 4 + 5 = 9.
    EXPECT_EQ(view->sizeHint().height(), 4 + 5 + 4);

    const QRectF first = view->cellRect(0, 0);
    const QRectF under = view->cellRect(1, 0);
    // Eight columns have seven gaps of 6 between them: 200 - 42 = 158, and 158 / 8 = 19.75 for
    // each bar. The last one starts at 7 * 25.75 = 180.25 and so ends exactly at 200.
    EXPECT_DOUBLE_EQ(first.width(), (200 - 7 * 6) / 8.0);
    EXPECT_DOUBLE_EQ(under.left(), first.left());
    EXPECT_DOUBLE_EQ(under.width(), first.width());
    EXPECT_DOUBLE_EQ(under.top(), 9);
    EXPECT_DOUBLE_EQ(view->cellRect(0, 7).right(), 200);
    EXPECT_TRUE(view->hasBar(1, 0));
    for (int column = 1; column < 8; ++column)
        EXPECT_FALSE(view->hasBar(1, column)) << column;

    const QImage image = render(*view, QStringLiteral("nine"));
    EXPECT_EQ(at(image, view->cellRect(0, 7).center()), kFill.rgba());
    // The ninth value is 0.5, so the fill should end at 9.875 of 19.75. The samples at 20% and 80%
    // fall at about 4 and 16, one on each side of that edge.
    EXPECT_EQ(at(image, {under.left() + under.width() * 0.2, under.center().y()}), kFill.rgba());
    EXPECT_EQ(at(image, {under.left() + under.width() * 0.8, under.center().y()}), kTrack.rgba());
    // The rest of the second row stays clear.
    for (int column = 1; column < 8; ++column)
        EXPECT_EQ(qAlpha(at(image, view->cellRect(1, column).center())), 0) << column;
    // 6.5 rounds to pixel row 7, inside the gap that covers rows 4 to 8.
    EXPECT_EQ(qAlpha(at(image, {first.center().x(), 6.5})), 0); // between the rows
}

TEST(RoundBarsTest, TwoRoundsShareTheWidthAsTwoWideBars)
{
    auto view = bars(displayWith({0.25, 0}));
    EXPECT_EQ(view->rowCount(), 1);
    // With fewer than eight rounds the columns divide the full width: (200 - 6) / 2 = 97, and the
    // second bar starts at 97 + 6 = 103.
    EXPECT_DOUBLE_EQ(view->cellRect(0, 0).width(), 97);
    EXPECT_DOUBLE_EQ(view->cellRect(0, 1).left(), 103);
    const QImage image = render(*view, QStringLiteral("two"));
    // A quarter of 97 is 24.25, so x = 10 is in the filled part and x = 60 in the track of the
    // same bar.
    EXPECT_EQ(at(image, {10, 2}), kFill.rgba());
    EXPECT_EQ(at(image, {60, 2}), kTrack.rgba());
    EXPECT_EQ(qAlpha(at(image, {100, 2})), 0); // the gap
    EXPECT_EQ(at(image, {110, 2}), kTrack.rgba());
}

TEST(RoundBarsTest, RightToLeftStartsAtTheRight)
{
    auto view = bars(displayWith({0.25, 0}));
    view->setLayoutDirection(Qt::RightToLeft);
    EXPECT_DOUBLE_EQ(view->cellRect(0, 0).left(), 103);
    const QImage image = render(*view, QStringLiteral("two_rtl"));
    // Mirrored, the first bar covers 103 to 200 and fills from its right end down to 175.75. That
    // makes 190 filled and 140 track, while 10 belongs to the second bar, which is empty.
    EXPECT_EQ(at(image, {190, 2}), kFill.rgba());
    EXPECT_EQ(at(image, {140, 2}), kTrack.rgba());
    EXPECT_EQ(at(image, {10, 2}), kTrack.rgba());
}

TEST(RoundBarsTest, ValuesOutsideZeroToOneAreClamped)
{
    // Each shown value is either 0 or 1, so the middle and the far end of the bar must have the
    // same colour. NaN compares false with everything, so limits alone need not catch it; here it
    // has to count as 0.
    struct Case {
        double value;
        double shown;
        QRgb nearEnd;
    };
    const Case cases[] = {{1.3, 1, kFill.rgba()}, {-0.2, 0, kTrack.rgba()}, {1, 1, kFill.rgba()},
        {0, 0, kTrack.rgba()}, {std::numeric_limits<double>::quiet_NaN(), 0, kTrack.rgba()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto view = bars(displayWith({c.value}), 100);
        EXPECT_DOUBLE_EQ(view->shownValue(0, 0), c.shown);
        const QImage image = render(*view, QStringLiteral("clamp"));
        EXPECT_EQ(at(image, {95, 2}), c.nearEnd);
        EXPECT_EQ(at(image, {50, 2}), c.nearEnd);
    }
}

TEST(RoundBarsTest, NoSegmentsDrawNothing)
{
    auto view = bars(displayWith({}));
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_EQ(view->columnCount(), 0);
    EXPECT_EQ(view->sizeHint().height(), 0);
    EXPECT_TRUE(view->cellRect(0, 0).isEmpty());
    const QImage image = render(*view, QStringLiteral("none"));
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(qAlpha(image.pixel(x, 0)), 0) << x;
}

TEST(RoundBarsTest, AChangeEasesOutOverHalfASecond)
{
    // Declared before the view, so it is destroyed after it. Steps are in milliseconds and add up:
    // 250 is half the duration, and the 300 after it passes the end at 500.
    ManualAnimations animations;
    auto view = bars(displayWith({0}));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->setDisplay(displayWith({1}));
    animations.step(0);
    animations.step(250);
    // Ease-out: more than half-way at half the time.
    EXPECT_GT(view->shownValue(0, 0), 0.6);
    // Without this upper limit, a view that jumped straight to the new value would also satisfy
    // the ease-out check.
    EXPECT_LT(view->shownValue(0, 0), 1.0);
    animations.step(300);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_DOUBLE_EQ(view->shownValue(0, 0), 1.0);
}

TEST(RoundBarsTest, ChangesAnimateUnlessMotionIsReduced)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        auto view = bars(displayWith({1, 0.2}));
        DisplayOptions options;
        options.reduceMotion = reduceMotion;
        view->setDisplayOptions(options);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

        view->setDisplay(displayWith({1, 0.6, 0.5}));
        // No time has been stepped yet, so this tells whether the change started an animation, not
        // how far it has come.
        EXPECT_EQ(view->isAnimating(), !reduceMotion);
        if (reduceMotion) {
            EXPECT_DOUBLE_EQ(view->shownValue(0, 1), 0.6);
            EXPECT_DOUBLE_EQ(view->shownValue(0, 2), 0.5);
        } else {
            // Still where they were drawn; the new round grows from empty.
            EXPECT_DOUBLE_EQ(view->shownValue(0, 1), 0.2);
            EXPECT_DOUBLE_EQ(view->shownValue(0, 2), 0);
        }
        // Turning reduce motion on mid-way lands at once.
        options.reduceMotion = true;
        // In the first pass this interrupts a running animation, which must end on its target
        // values rather than freeze at 0.2 and 0. In the second pass nothing is moving and the
        // values simply stay.
        view->setDisplayOptions(options);
        EXPECT_FALSE(view->isAnimating());
        EXPECT_DOUBLE_EQ(view->shownValue(0, 1), 0.6);
        EXPECT_DOUBLE_EQ(view->shownValue(0, 2), 0.5);
    }
}

TEST(RoundBarsTest, OnlyAChangeThatCanBeSeenMovingAnimates)
{
    // Eight rounds in 400 points: cells of 44.75. A second of a 25-minute
    // focus moves the current bar by 0.03 points; a skip by the whole bar.
    struct Case {
        const char* what;
        std::vector<double> from, to;
        bool animates;
    };
    const std::vector<double> eight(8, 0.0);
    // Copies the eight empty rounds and sets only the fourth, so the cases built from it differ in
    // one bar.
    auto with = [&](double current) {
        std::vector<double> v = eight;
        v[3] = current;
        return v;
    };
    // The cases bracket the limit between moving and jumping. In cells of 44.75, a change of
    // 0.0045 is about 0.2 points and must not animate, while 0.045 is about 2 points and must. The
    // last case changes no value at all: adding a ninth round is enough to animate.
    const Case cases[] = {
        {"one second of a focus", with(0.5), with(0.5 + 1.0 / 1500), false},
        {"a fifth of a point", with(0.5), with(0.5045), false},
        {"two points", with(0.5), with(0.545), true},
        {"a restarted round", with(0.5), with(0), true},
        {"a new round", eight, std::vector<double>(9, 0.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = bars(displayWith(c.from), 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setDisplay(displayWith(c.to));
        EXPECT_EQ(view->isAnimating(), c.animates);
        if (!c.animates) {
            // A change too small to animate must still be taken over at once, or many small ones
            // would leave the bar behind the timer.
            EXPECT_DOUBLE_EQ(view->shownValue(0, 3), c.to[3]);
        }
    }
}

TEST(RoundBarsTest, IsOneAccessibleElementWithTheDaysCount)
{
    TimerDisplay display = displayWith({1, 0.5});
    display.day = {3, 8};
    auto view = bars(display);
    // Qt keeps the interface in its own cache, so the test must not delete it.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Rounds"));
    EXPECT_EQ(element->text(QAccessible::Value), display.dayText());
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("3 of 8 rounds today"));
    // The bars are not exposed one by one; a screen reader meets a single element whose value is
    // the day's text.
    EXPECT_EQ(element->childCount(), 0);
}

} // namespace
} // namespace quillet
