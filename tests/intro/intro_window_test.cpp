/*
 * Builds intro windows of both kinds and checks what the widget itself reports: flags, role,
 * title, level property, key handling and close requests. The first test walks a table with one
 * row per kind. The other two share a fixture that shows a titled window and counts its two
 * callbacks separately, so a test can tell an Esc from a request to close.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "intro/intro_window.h"
#include "platform/window_level.h"

namespace quillet {
namespace {

TEST(IntroWindow, BothKindsBypassTheWindowManagerAtTheIntroLevel)
{
    struct Row {
        IntroWindow::Kind kind;
        const char* role;
        bool takesFocus;
    };
    const Row rows[] = {
        {IntroWindow::Kind::titled, "quillet-intro", true},
        {IntroWindow::Kind::hint, "quillet-intro-hint", false},
    };
    for (const Row& row : rows) {
        IntroWindow window(row.kind);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) << row.role;
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint)) << row.role;
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus), !row.takesFocus) << row.role;
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowTransparentForInput), !row.takesFocus) << row.role;
        EXPECT_EQ(window.windowRole(), QLatin1String(row.role));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillet"));
        EXPECT_EQ(window.property(WindowLevel::kProperty).toInt(), 27) << row.role;
        // Only the titled kind has a close button; for a hint closeButton() is null.
        EXPECT_EQ(window.closeButton() != nullptr, row.takesFocus) << row.role;
    }
}

struct TitledWindow : ::testing::Test {
    IntroWindow window {IntroWindow::Kind::titled};
    int escapes = 0;
    int asks = 0;

    void SetUp() override
    {
        window.setOnEscape([this] { ++escapes; });
        window.setOnCloseAsked([this] { ++asks; });
        window.setContent(new QWidget);
        window.resize(600, 384);
        window.bringForward();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(TitledWindow, EscCallsOncePerPressAndIgnoresRepeats)
{
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Escape);
    // The last argument marks the press as an auto-repeat, as from a held key. keyClick sends
    // fresh presses only, so this event is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&window, &repeat);
    EXPECT_EQ(escapes, 2);
    EXPECT_EQ(asks, 0);
}

TEST_F(TitledWindow, CloseButtonCtrlWAndOutsideClosesOnlyAsk)
{
    auto* button = qobject_cast<QAbstractButton*>(window.closeButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Close"));
    // Top-right, in the title strip, over the content.
    EXPECT_EQ(button->geometry(), QRect(572, 0, 28, 28));
    // The content fills the whole window and the button lies over it, at x = 600 - 28 = 572 for
    // the fixture's width.
    EXPECT_EQ(window.content()->geometry(), window.rect());
    button->click();
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    window.close();
    // One ask each from the click, Ctrl+W and close(). None of them may hide the window: that is
    // left to whoever set the callback.
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(escapes, 0);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace quillet
