#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <vector>

#include "notch/island_panel.h"
#include "platform/fake/fake_window_hints.h"

namespace quillet {
namespace {

// A closed 209.6 x 32 island hanging from the top of a screen whose top edge
// is y = 0 in both coordinate systems.
const Rect kClosed {651.2, -32, 209.6, 32};

class IslandPanelTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(panel.palette().color(QPalette::Inactive, QPalette::Window),
        panel.palette().color(QPalette::Active, QPalette::Window));
}

TEST_F(IslandPanelTest, SitsWhereTheYUpFrameSays)
{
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

    view.recheckPointer(QPointF(200, 0));
    view.recheckPointer(QPointF(210, 5));
    view.recheckPointer(QPointF(320, 5));
    EXPECT_THAT(reports, ::testing::ElementsAre(true, false));
    EXPECT_FALSE(view.isPointerInside());
}

TEST_F(IslandHoverTest, SameTargetSizeDoesNotRebuild)
{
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

} // namespace
} // namespace quillet
