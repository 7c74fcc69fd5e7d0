// One window's visibility on a real X server under openbox: shown, covered
// whole by another program's window, minimised and hidden.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/linux/x11_window_visibility.h"
#include "tests/support/other_x_client.h"
#include "tests/support/private_display.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using namespace quillet::testing;

constexpr const char* kChildSwitch = "QUILLET_WINDOW_VISIBILITY_CHILD";

// Holds one window and the watcher on its handle, and records in told_ each change the watcher
// reports. The tests compare the whole list at the end, so a missing, repeated or extra report
// fails them even when isVisible() is right at each step.
class WindowVisibilityOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChildSwitch))
            GTEST_SKIP() << "runs only inside the test below";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        window_.setGeometry(100, 100, 300, 200);
        // Creates the native window without showing it; before that, windowHandle() would be null.
        window_.winId();
        visibility_ = std::make_unique<X11WindowVisibility>(window_.windowHandle());
        visibility_->setOnChange([this](bool visible) { told_.push_back(visible); });
    }

    // Declared before visibility_, which was given its handle, so the window is destroyed after
    // the watcher.
    QWidget window_;
    std::unique_ptr<X11WindowVisibility> visibility_;
    std::vector<bool> told_;
};

TEST_F(WindowVisibilityOnX11, AWindowCoveredWholeByAnotherCountsAsHiddenUntilUncovered)
{
    EXPECT_FALSE(visibility_->isVisible());
    window_.show();
    ASSERT_TRUE(becomes([&] { return window_.windowHandle()->isExposed(); }));
    ASSERT_TRUE(becomes([&] { return visibility_->isVisible(); }));
    {
        // The block bounds this client's life: its end takes the covering windows away, which the
        // check after the block relies on.
        OtherXClient other;
        // Half covered still shows.
        other.mapWindow(0, 0, 250, 600);
        // The condition never holds, so this waits out the full 300 ms and gives a wrong "hidden"
        // report time to arrive. The window spans x 100 to 400 and the cover ends at 250, leaving
        // half of it in view.
        becomes([] { return false; }, 300);
        EXPECT_TRUE(visibility_->isVisible());
        other.mapWindow(0, 0, 640, 480);
        EXPECT_TRUE(becomes([&] { return !visibility_->isVisible(); }));
        // Qt alone would not have told.
        EXPECT_TRUE(window_.windowHandle()->isExposed());
    }
    EXPECT_TRUE(becomes([&] { return visibility_->isVisible(); }));
    // Shown, covered, uncovered. The half cover must add no entry.
    EXPECT_EQ(told_, (std::vector<bool> {true, false, true}));
}

TEST_F(WindowVisibilityOnX11, MinimisedOrHiddenIsNotVisible)
{
    window_.show();
    ASSERT_TRUE(becomes([&] { return visibility_->isVisible(); }));
    window_.showMinimized();
    EXPECT_TRUE(becomes([&] { return !visibility_->isVisible(); }));
    window_.showNormal();
    EXPECT_TRUE(becomes([&] { return visibility_->isVisible(); }));
    window_.hide();
    EXPECT_TRUE(becomes([&] { return !visibility_->isVisible(); }));
    // Shown again, it is told afresh (the old covering is forgotten).
    window_.show();
    EXPECT_TRUE(becomes([&] { return visibility_->isVisible(); }));
    // One entry for each step: shown, minimised, restored, hidden, shown again. Every step waits
    // for its state before the next, so that no two changes merge into one.
    EXPECT_EQ(told_, (std::vector<bool> {true, false, true, false, true}));
}

TEST(WindowVisibilityX11, UnderOpenbox)
{
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();
    // The size matches the 640 by 480 window that the covering test maps to hide everything
    // beneath it.
    PrivateDisplay display(QStringLiteral("640x480x24"));
    ASSERT_TRUE(display.isUp());
    ASSERT_TRUE(display.startWindowManager());
    const auto child = display.runThisBinary(QStringLiteral("WindowVisibilityOnX11.*"), kChildSwitch);
    // Both fixture tests have to pass, not merely be skipped; the number must follow when a test
    // is added to the fixture or removed.
    EXPECT_TRUE(child.passed(2)) << child.output.toStdString();
}

} // namespace
} // namespace quillet
