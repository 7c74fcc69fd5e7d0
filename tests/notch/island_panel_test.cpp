/*
 * Checks the island's window from three sides: the flags that keep it on top and without focus,
 * the hover it reports, and the cut of the window to the island's outline where no compositor
 * runs. A fake for the window hints records what the panel asks of the window system and says
 * whether a compositor is there. In the panel tests pointer events go in at the native window and
 * come out as onHoverChange calls of the hover view, while openness and frame changes come out as
 * a new window mask. Frames are given with y up, the window's rectangle with y down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <vector>

#include "notch/island_panel.h"
#include "notch/island_shape.h"
#include "notch/island_state.h"
#include "platform/fake/fake_window_hints.h"

namespace quillet {
namespace {

// A closed 209.6 x 32 island hanging from the top of a screen whose top edge
// is y = 0 in both coordinate systems.
const Rect kClosed {651.2, -32, 209.6, 32};

class IslandPanelTest : public ::testing::Test {
protected:
    // Shared with the panel so a test can read what it recorded; declared first because the
    // panel's initializer uses it.
    std::shared_ptr<FakeWindowHints> hints = std::make_shared<FakeWindowHints>();
    IslandPanel panel {kClosed, hints};
};

TEST_F(IslandPanelTest, IsAFramelessOnTopToolWindowThatTakesNoFocus)
{
    const Qt::WindowFlags flags = panel.windowFlags();
    for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
             Qt::WindowDoesNotAcceptFocus, Qt::NoDropShadowWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(panel.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    // Qt paints a window that is not active from the Inactive colours, so for a panel that takes
    // no focus these must equal the Active ones.
    EXPECT_EQ(panel.palette().color(QPalette::Inactive, QPalette::Window),
        panel.palette().color(QPalette::Active, QPalette::Window));
}

TEST_F(IslandPanelTest, SitsWhereTheYUpFrameSays)
{
    // The y-up top edge is -32 + 32 = 0, which is row 0; 651.2 and 209.6 end on whole pixels as
    // 651 and 210.
    EXPECT_EQ(panel.geometry(), QRect(651, 0, 210, 32));
    panel.setFrame({1920 + 640 - 220, -1080 + 1080 - 160, 440, 160});
    EXPECT_EQ(panel.geometry(), QRect(2340, 0, 440, 160));
    EXPECT_EQ(IslandPanel::windowRect({100, -300, 50, 40}), QRect(100, 260, 50, 40));
}

// The offscreen platform activates every window it shows, so what is checked
// here is what the X11 backend reads: WM_HINTS input=False comes from
// WindowDoesNotAcceptFocus, "show without activating" from the property.
TEST_F(IslandPanelTest, AsksTheWindowSystemNotToActivateIt)
{
    panel.show();
    QApplication::processEvents();
    ASSERT_NE(panel.windowHandle(), nullptr);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowHandle()->property("_q_showWithoutActivating").toBool());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(hints->marked.size(), 1u);
    EXPECT_EQ(hints->marked[0], quintptr(panel.winId()));

    // Shown again after a hide: the hints are written again.
    panel.hide();
    panel.show();
    EXPECT_EQ(hints->marked.size(), 2u);
}

TEST_F(IslandPanelTest, AcceptsTheKeyboardOnlyWhenAsked)
{
    panel.show();
    panel.setAcceptsKeyboard(true);
    EXPECT_TRUE(panel.isVisible()) << "changing the focus flag must not hide the live window";
    EXPECT_EQ(hints->reasserted.size(), 1u) << "Qt rewrites the window type on a flag change";
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The flag is held twice, by the widget and by its live QWindow. QWidget::setWindowFlags would
    // hide the panel, so the flag has to change in place and both copies are checked to agree.
    EXPECT_FALSE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    panel.setAcceptsKeyboard(false);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(IslandPanelTest, ReportsKeyChangesOnce)
{
    std::vector<bool> reports;
    panel.onKeyChange = [&](bool key) { reports.push_back(key); };
    QEvent activate(QEvent::WindowActivate);
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent delivers at once, so the reports are complete without running the event loop. The
    // second event of each kind changes nothing and must stay silent.
    QApplication::sendEvent(&panel, &activate);
    QApplication::sendEvent(&panel, &activate);
    QApplication::sendEvent(&panel, &deactivate);
    QApplication::sendEvent(&panel, &deactivate);
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false));
}

class IslandHoverTest : public ::testing::Test {
protected:
    IslandHoverTest()
    {
        view.resize(440, 160);
        view.setTargetSize({200, 32});
        view.onHoverChange = [this](bool inside) { reports.push_back(inside); };
    }
    IslandHoverView view;
    std::vector<bool> reports;
};

TEST_F(IslandHoverTest, TargetIsCentredAtTheTopWithHalfOpenEdges)
{
    EXPECT_EQ(view.targetRect(), QRectF(120, 0, 200, 32));
    struct Case {
        QPointF at;
        bool inside;
    };
    // In x the left edge counts and the right does not, 120 <= x < 320; in y both do, 0 <= y <=
    // 32. A plain half-open test would drop the pointer at y 32.
    const Case cases[] = {
        {{120, 0}, true},   // top-left corner: the top edge is inside
        {{200, 16}, true},
        {{319.9, 31}, true},
        {{320, 16}, false}, // the right edge is outside
        {{119.9, 16}, false},
        {{200, 32}, true},  // the bottom edge still counts
        {{200, 32.1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.targetContains(c.at), c.inside) << c.at.x() << "," << c.at.y();
}

TEST_F(IslandHoverTest, ReportsEachCrossingOnce)
{
    view.mouseEntered();
    view.mouseEntered();
    view.mouseExited();
    view.mouseExited();
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false));

    reports.clear();
    view.mouseExited();
    EXPECT_TRUE(reports.empty()) << "an exit without an enter says nothing";

    // Here the position alone decides: the first point enters, the second is still inside and says
    // nothing, and x 320 is the right edge, which is outside.
    view.recheckPointer(QPointF(200, 0));
    view.recheckPointer(QPointF(210, 5));
    view.recheckPointer(QPointF(320, 5));
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false));
    EXPECT_FALSE(view.isPointerInside());
}

TEST_F(IslandHoverTest, SameTargetSizeDoesNotRebuild)
{
    // The fixture has already set a size, so the count is compared with its value now and not with
    // zero.
    const int before = view.targetRebuilds();
    view.setTargetSize({200, 32});
    EXPECT_EQ(view.targetRebuilds(), before);
    view.setTargetSize({440, 160});
    EXPECT_EQ(view.targetRebuilds(), before + 1);
    EXPECT_EQ(view.targetRect(), QRectF(0, 0, 440, 160));
}

TEST(IslandPanelHover, FollowsThePointerOverTheWholeWindow)
{
    IslandPanel panel({100, -160, 440, 160});
    IslandHoverView* view = panel.hoverView();
    view->setTargetSize({200, 32});
    std::vector<bool> reports;
    view->onHoverChange = [&](bool inside) { reports.push_back(inside); };
    panel.show();
    QApplication::processEvents();
    ASSERT_NE(panel.windowHandle(), nullptr);
    ASSERT_EQ(view->geometry(), QRect(0, 0, 440, 160));

    // Sent to the native window and not to the view, so the panel itself has to pass them on. The
    // target is x 120 to 320 and y 0 to 32: (10, 100) is outside and silent, (220, 10) enters,
    // (230, 20) stays inside, (220, 100) leaves, (220, 10) enters again, and the Leave event ends
    // it.
    const auto move = [&](QPointF local) {
        QMouseEvent event(QEvent::MouseMove, local, panel.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(panel.windowHandle(), &event);
    };
    move({10, 100});
    move({220, 10});
    move({230, 20});
    move({220, 100});
    move({220, 10});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.windowHandle(), &leave);
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false, true, false));
}

// Without a compositor clear pixels show black, so the window is cut to the
// island's outline; with one the translucent window is left whole.
class IslandPanelOutlineTest : public ::testing::Test {
protected:
    // A pill screen 1920 wide: the closed island is 159 x 30 at x 880.
    static constexpr Rect kPillClosed {880, -30, 159, 30};
    // The open island hangs from the screen's middle, 960 - 220 = 740; the hidden strip keeps the
    // closed width and leaves 2 rows at the screen's top edge.
    static constexpr Rect kPillOpen {740, -160, 440, 160};
    static constexpr Rect kPillHidden {880, -2, 159, 2};

    IslandPanelOutlineTest() { hints->compositor = false; }

    std::shared_ptr<FakeWindowHints> hints = std::make_shared<FakeWindowHints>();
    IslandState state {{NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 960, 0}, TimerDisplay::Ears::normal};
};

TEST_F(IslandPanelOutlineTest, CutsTheWindowToTheOutlineOfEachSize)
{
    struct Case {
        const char* name;
        Rect frame;
        double openness;
        double hiddenAmount;
    };
    const Case cases[] = {
        {"closed pill", kPillClosed, 0, 0},
        {"open island", kPillOpen, 1, 0},
        {"hidden pill strip", kPillHidden, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.setOpenness(c.openness);
        state.setHiddenAmount(c.hiddenAmount);
        IslandPanel panel(c.frame, hints);
        panel.followOutline(&state);
        panel.show();
        QApplication::processEvents();

        EXPECT_TRUE(panel.isShapedToOutline());
        const QRegion mask = panel.mask();
        ASSERT_FALSE(mask.isEmpty()) << "an empty shape takes no pointer and shows nothing to bring it back";
        // The expected region comes from the panel's own outlineRegion(), so this pins that the
        // right shape and size go in; the checks below hold for the result itself.
        EXPECT_EQ(mask, IslandPanel::outlineRegion(IslandShape(state).path(QRectF(panel.rect())), panel.size()));
        EXPECT_TRUE(panel.rect().contains(mask.boundingRect()));
        // The top edge's middle takes the pointer in every size.
        EXPECT_TRUE(mask.contains(QPoint(panel.width() / 2, 0)));
        EXPECT_TRUE(mask.contains(QPoint(panel.width() / 2, panel.height() - 1)));
    }
}

TEST_F(IslandPanelOutlineTest, TheMaskFollowsTheShapeAsItOpensAndCloses)
{
    IslandPanel panel(kPillClosed, hints);
    panel.followOutline(&state);
    panel.show();
    QApplication::processEvents();
    const QRegion closed = panel.mask();
    // Beside the rounded bottom corners the window is cut away.
    EXPECT_FALSE(closed.contains(QPoint(0, 29)));
    EXPECT_FALSE(closed.contains(QPoint(158, 29)));
    EXPECT_EQ(closed.boundingRect().height(), 30);

    // The window grows before the shape opens and shrinks after it has closed, so the shape has
    // room at each step. The mask is read right after each setter, without running the event loop.
    panel.setFrame(kPillOpen);
    state.setOpenness(1);
    const QRegion open = panel.mask();
    EXPECT_GT(open.boundingRect().width(), 400);
    EXPECT_EQ(open.boundingRect().height(), 160);
    EXPECT_FALSE(open.contains(QPoint(0, 159)));

    // Half open: between the two.
    state.setOpenness(0.5);
    const QRect half = panel.mask().boundingRect();
    EXPECT_LT(half.width(), open.boundingRect().width());
    EXPECT_GT(half.width(), closed.boundingRect().width());

    state.setOpenness(0);
    // The mask is in window coordinates: the island's middle is at x 220 in the 440 wide window
    // and at 79.5 in the closed one, so setFrame() has to cut anew for the mask to equal the
    // first.
    panel.setFrame(kPillClosed);
    EXPECT_EQ(panel.mask(), closed);

    // A panel that no longer follows an island keeps no stale cut.
    panel.followOutline(nullptr);
    EXPECT_FALSE(panel.isShapedToOutline());
    EXPECT_TRUE(panel.mask().isEmpty());
}

// A window manager reshaping its frame after a resize sends a leave though
// the pointer stayed over the island; the hover must not end on it.
TEST_F(IslandPanelOutlineTest, AStrayLeaveWithThePointerStillInsideKeepsTheHover)
{
    IslandPanel panel(kPillClosed, hints);
    panel.followOutline(&state);
    panel.hoverView()->setTargetSize({159, 30});
    std::vector<bool> reports;
    panel.hoverView()->onHoverChange = [&](bool inside) { reports.push_back(inside); };
    panel.show();
    QApplication::processEvents();
    ASSERT_NE(panel.windowHandle(), nullptr);

    QCursor::setPos(panel.mapToGlobal(QPoint(80, 10)));
    QApplication::processEvents();
    panel.hoverView()->recheckPointer();
    ASSERT_THAT(reports, ::testing::ElementsAre(true));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.windowHandle(), &leave);
    QApplication::processEvents();
    EXPECT_TRUE(panel.hoverView()->isPointerInside());
    // The leave is still reported; the second true follows once the cursor is found inside the
    // target again.
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false, true));

    // A real leave stays a leave.
    QCursor::setPos(panel.mapToGlobal(QPoint(80, 200)));
    // The cursor was moved out first, below the 30 high window, because its place decides whether
    // the hover comes back.
    QApplication::sendEvent(panel.windowHandle(), &leave);
    QApplication::processEvents();
    EXPECT_FALSE(panel.hoverView()->isPointerInside());
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false, true, false));
}

TEST(IslandPanelOutlineRegion, IsNeverEmpty)
{
    const QSize strip(159, 2);
    QPainterPath outside;
    outside.addRect(200, 10, 50, 50);
    QPainterPath inside;
    inside.addRect(10, 0, 100, 30);
    struct Case {
        const char* name;
        QPainterPath outline;
        QRegion expected;
    };
    // An outline that is empty or misses the panel gives the whole panel, 159 x 2. The last one is
    // clipped: of its 30 rows only the strip's 2 remain, with x 10 to 110 kept.
    const Case cases[] = {
        {"no outline", QPainterPath(), QRegion(0, 0, 159, 2)},
        {"outline beside the panel", outside, QRegion(0, 0, 159, 2)},
        {"outline across the panel", inside, QRegion(10, 0, 100, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IslandPanel::outlineRegion(c.outline, strip), c.expected) << c.name;
}

TEST_F(IslandPanelOutlineTest, WithACompositorTheTranslucentWindowStaysWhole)
{
    hints->compositor = true;
    IslandPanel panel(kPillClosed, hints);
    panel.followOutline(&state);
    panel.show();
    QApplication::processEvents();
    EXPECT_FALSE(panel.isShapedToOutline());
    // QWidget::mask() is also empty when no mask is set, which is what it means here;
    // isShapedToOutline() tells that the window is whole.
    EXPECT_TRUE(panel.mask().isEmpty());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    state.setOpenness(0.5);
    EXPECT_TRUE(panel.mask().isEmpty());

    // The compositor went away: the next show cuts the window...
    panel.hide();
    // Changed while the panel is hidden and taken up inside show(), which is why no event loop
    // runs before the checks.
    hints->compositor = false;
    panel.show();
    EXPECT_TRUE(panel.isShapedToOutline());
    EXPECT_FALSE(panel.mask().isEmpty());
    // ...and one that came back lifts the cut again.
    panel.hide();
    hints->compositor = true;
    panel.show();
    EXPECT_FALSE(panel.isShapedToOutline());
    EXPECT_TRUE(panel.mask().isEmpty());
}

} // namespace
} // namespace quillet
