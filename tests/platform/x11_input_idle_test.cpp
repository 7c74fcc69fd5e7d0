#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <string>

#include "platform/fake/log_capture.h"
#include "platform/linux/x11_input_idle.h"

namespace quillet {
namespace {

// An X server of our own; XTest input on it makes real XInput2 raw events.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        // -displayfd 1: the server writes its display number on stdout when ready.
        server_.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(3000))
            return;
        for (int i = 0; i < 50 && !server_.canReadLine(); ++i)
            server_.waitForReadyRead(100);
        const QByteArray line = server_.readLine().trimmed();
        if (!line.isEmpty())
            name_ = ":" + line;
    }
    ~PrivateDisplay()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(3000);
        }
    }
    const QByteArray& name() const { return name_; }

    // Runs xdotool against this display and waits for it.
    bool xdotool(const QStringList& args) const
    {
        QProcess tool;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        return tool.waitForFinished(5000) && tool.exitCode() == 0;
    }

private:
    QProcess server_;
    QByteArray name_;
};

TEST(X11InputIdle, KeyPressesMoveItAndPointerMovesDoNot)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    X11InputIdle idle(display.name());
    ASSERT_EQ(idle.source(), X11InputIdle::Source::keyEvents);

    ASSERT_TRUE(display.xdotool({QStringLiteral("key"), QStringLiteral("a")}));
    QElapsedTimer sinceKey;
    sinceKey.start();
    EXPECT_LT(idle.sinceTyping(), 2.0);

    // Moving the pointer afterwards must not count as a key press: the
    // reading keeps growing from the key, not from the last move.
    ASSERT_TRUE(display.xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));
    ASSERT_TRUE(display.xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")}));
    const double afterMouse = idle.sinceTyping();
    EXPECT_GE(afterMouse, double(sinceKey.elapsed()) / 1000.0 - 0.002);

    ASSERT_TRUE(display.xdotool({QStringLiteral("key"), QStringLiteral("b")}));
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
