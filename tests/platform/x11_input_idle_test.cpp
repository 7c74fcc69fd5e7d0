#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <string>

#include "platform/fake/log_capture.h"
#include "platform/linux/x11_input_idle.h"
#include "tests/support/private_display.h"

namespace quillet {
namespace {

using testing::PrivateDisplay;

TEST(X11InputIdle, KeyPressesMoveItAndPointerMovesDoNot)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    X11InputIdle idle(display.name());
    ASSERT_EQ(idle.source(), X11InputIdle::Source::keyEvents);

    ASSERT_TRUE(display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")}));
    QElapsedTimer sinceKey;
    sinceKey.start();
    EXPECT_LT(idle.sinceTyping(), 2.0);

    // Moving the pointer afterwards must not count as a key press: the
    // reading keeps growing from the key, not from the last move.
    ASSERT_TRUE(display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));
    ASSERT_TRUE(display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")}));
    const double afterMouse = idle.sinceTyping();
    EXPECT_GE(afterMouse, double(sinceKey.elapsed()) / 1000.0 - 0.002);

    ASSERT_TRUE(display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("b")}));
    EXPECT_LT(idle.sinceTyping(), afterMouse);
}

TEST(X11InputIdle, NoDisplayCountsAsLongAgoAndSaysSoOnce)
{
    LogCapture logs;
    X11InputIdle idle("nonexistent-host:99");
    EXPECT_EQ(idle.source(), X11InputIdle::Source::none);
    const double first = idle.sinceTyping();
    EXPECT_TRUE(std::isfinite(first));
    EXPECT_GE(first, 1000.0);
    idle.sinceTyping();
    EXPECT_EQ(logs.messages("app").size(), 1u);
}

} // namespace
} // namespace quillet
