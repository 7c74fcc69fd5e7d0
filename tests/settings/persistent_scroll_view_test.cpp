/*
 * Opens a scroll view over rows of fixed height and checks where it starts, when its strip shows
 * and how the pointer on the strip moves the content. The number of rows and the view's height
 * decide whether the list overflows. Sizes and scroll range follow through posted events, so each
 * resize is followed by settle() before anything is read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "settings/persistent_scroll_strip.h"
#include "settings/persistent_scroll_view.h"
#include "tests/settings/settings_rig_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;

constexpr int kRowHeight = 40;

// A list of `rows` rows of 40 px, named "row.0", "row.1", ...
QWidget* list(int rows)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // Without margins and spacing the list is exactly 40 px per row: 30 rows make 1200 px and
    // overflow a view of 400, while 5 rows make 200 and fit.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
        row->setObjectName(QStringLiteral("row.%1").arg(i));
        row->setFixedHeight(kRowHeight);
        layout->addWidget(row);
    }
    return content;
}

// The start row is given by object name when the view is built, before there is any content. It
// can take effect only once the list is set and laid out, hence the wait and settle() before
// returning.
std::unique_ptr<PersistentScrollView> open(int rows, std::optional<QString> startAt, int height = 400)
{
    auto view = std::make_unique<PersistentScrollView>(std::move(startAt));
    view->setWidget(list(rows));
    view->resize(300, height);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    settle();
    return view;
}

// Measured in the viewport, so the result moves with the scroll position. The row has to exist, as
// the lookup is used unchecked.
int rowCentreOnScreen(PersistentScrollView& view, int row)
{
    QWidget* w = view.widget()->findChild<QWidget*>(QStringLiteral("row.%1").arg(row));
    return w->mapTo(view.viewport(), QPoint(0, w->height() / 2)).y();
}

TEST(PersistentScrollView, OpensWithTheStartRowCentredOnce)
{
    // The centre of row 28 lies at 28 * 40 + 20 = 1140 px of 1600, so a view about 400 high can
    // scroll far enough to centre it. Row 29 of 30 has its centre at 1180 of 1200, too close to
    // the end.
    auto view = open(40, QStringLiteral("row.28"));
    EXPECT_TRUE(view->didStart());
    EXPECT_NEAR(rowCentreOnScreen(*view, 28), view->viewport()->height() / 2, 1);
    // A row too near the end to be centred brings the end into view.
    auto last = open(30, QStringLiteral("row.29"));
    EXPECT_EQ(last->verticalScrollBar()->value(), last->verticalScrollBar()->maximum());
    // Scrolled by the user later, it stays where they put it.
    view->verticalScrollBar()->setValue(0);
    // A new height lays the view out again, which would pull row 28 back if the start were applied
    // more than once.
    view->resize(300, 380);
    settle();
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST(PersistentScrollView, OpensAtTheTopWithoutAStartRowOrWhenTheListFits)
{
    auto none = open(30, std::nullopt);
    EXPECT_EQ(none->verticalScrollBar()->value(), 0);
    auto fits = open(5, QStringLiteral("row.4"));
    EXPECT_EQ(fits->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(fits->didStart());
    EXPECT_FALSE(fits->strip()->isVisible());
}

TEST(PersistentScrollView, TheScrollerShowsOnlyWhileTheContentOverflows)
{
    auto view = open(30, std::nullopt);
    EXPECT_TRUE(view->strip()->isVisible());
    EXPECT_EQ(view->strip()->width(), 14);
    EXPECT_EQ(view->strip()->height(), view->viewport()->height());
    // This makes the view 1240 px high, 40 more than the rows need.
    view->resize(300, 30 * kRowHeight + 40);
    settle();
    EXPECT_FALSE(view->strip()->isVisible());
    view->resize(300, 400);
    settle();
    EXPECT_TRUE(view->strip()->isVisible());
}

TEST(PersistentScrollView, ThePointerOnTheStripScrollsTheContent)
{
    auto view = open(30, std::nullopt);
    PersistentScrollStrip* strip = view->strip();
    QScrollBar* bar = view->verticalScrollBar();
    const int thumbMiddle = int(strip->thumbTop() + strip->thumbHeight() / 2);
    // A press on the thumb moves nothing.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(7, thumbMiddle));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(strip->pointer(), ScrollerMetrics::Pointer::dragging);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(7, thumbMiddle));

    // A press on the track puts the thumb's middle under the pointer.
    const int y = strip->height() * 3 / 4;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(7, y));
    settle();
    EXPECT_NEAR(strip->thumbTop() + strip->thumbHeight() / 2, y, 1.5);
    EXPECT_GT(bar->value(), 0);
    // Dragged far below the end, the content stops at its bottom.
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 5000), strip->mapToGlobal(QPointF(7, 5000)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    // The event is sent straight to the strip because its position is far outside the widget. It
    // carries the left button as held, which continues the drag begun by the press.
    QCoreApplication::sendEvent(strip, &move);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(7, y));
    EXPECT_NE(strip->pointer(), ScrollerMetrics::Pointer::dragging);
}

} // namespace
} // namespace quillet
