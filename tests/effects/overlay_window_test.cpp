/*
 * Checks the window that carries an effect: where it lies, what it hosts, whether it stays above
 * or below other windows, and what it paints beneath its content. Frames are given with y pointing
 * up and compared with Qt's geometry, where y points down. Painting is checked by rendering the
 * window over a known ground colour and reading single pixels.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "effects/overlay_window.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

// Paints pixels 10 to 29 each way and nothing else, so (15, 15) shows the content and (60, 60)
// whatever lies under it.
class Square final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(10, 10, 20, 20), Qt::red); }
};

TEST(OverlayWindowTest, CoversItsFrameAndGivesItsViewBack)
{
    // y-up 100,-50 400x300 is Qt's 100,-250.
    OverlayWindow window(Rect {100, -50, 400, 300}, true, false);
    EXPECT_EQ(window.geometry(), QRect(100, -250, 400, 300));
    EXPECT_EQ(window.frame(), (Rect {100, -50, 400, 300}));
    window.setFrame(Rect {0, 0, 200, 100});
    // Qt's y is -(y + height): -(0 + 100) is -100.
    EXPECT_EQ(window.geometry(), QRect(0, -100, 200, 100));

    auto* view = new Square;
    window.host(view, QSize(200, 100));
    EXPECT_EQ(view->parent(), &window);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 200, 100));
    // Detaches and hides the view without deleting it. With no parent left to delete it, the test
    // has to.
    window.clearContent();
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(window.content(), nullptr);
    delete view;
}

TEST(OverlayWindowTest, ItsLevelChangesWithoutMakingANewWindow)
{
    OverlayWindow window(Rect {0, 0, 100, 100}, true, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    window.orderFront();
    // Taken after the window is shown and compared after setBehind: a new native window would have
    // another id. Visibility is checked as well, because QWidget::setWindowFlags hides a shown
    // widget.
    const WId id = window.winId();
    window.setBehind(false);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_EQ(window.winId(), id);
    EXPECT_TRUE(window.isVisible());
    window.orderOut();
    EXPECT_FALSE(window.isVisible());
}

TEST(OverlayWindowTest, MarksItsWindowOnceBeforeItFirstShows)
{
    int marks = 0;
    OverlayWindow window(Rect {0, 0, 100, 100}, true, false, [&](quintptr id) {
        EXPECT_NE(id, 0u);
        ++marks;
    });
    window.orderFront();
    window.orderFront();
    // The second orderFront must not call the marker again.
    EXPECT_EQ(marks, 1);
}

TEST(OverlayWindowTest, AnOpaqueWindowPaintsItsStillUnderTheContentOrElseBlack)
{
    OverlayWindow window(Rect {0, 0, 120, 80}, false, false);
    window.host(new Square, QSize(120, 80));
    const QColor ground(200, 200, 200);
    const QImage bare = testing::renderWidget(window, ground);
    EXPECT_EQ(bare.pixelColor(60, 60), QColor(Qt::black));
    EXPECT_EQ(bare.pixelColor(15, 15), QColor(Qt::red));

    // A tenth of the window's size, so (60, 60) turns green only if the still is stretched over
    // the whole window.
    QImage still(12, 8, QImage::Format_RGB32);
    still.fill(QColor(30, 160, 60));
    window.setStill(still);
    const QImage over = testing::renderWidget(window, ground);
    testing::saveRender(over, QStringLiteral("overlay_window_over_still"));
    EXPECT_EQ(over.pixelColor(60, 60), QColor(30, 160, 60));
    EXPECT_EQ(over.pixelColor(15, 15), QColor(Qt::red));

    // A translucent window leaves its clear parts alone.
    OverlayWindow clear(Rect {0, 0, 120, 80}, true, false);
    EXPECT_EQ(testing::renderWidget(clear, ground).pixelColor(60, 60), ground);
}

} // namespace
} // namespace quillet
