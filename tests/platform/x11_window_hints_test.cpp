#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include "tests/support/private_display.h"
#include "platform/linux/x11_window_hints.h"

namespace quillet {
namespace {

constexpr const char* kChildSwitch = "QUILLET_X11_HINTS_CHILD";

QString xprop(const QString& window, const QString& property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, property});
    tool.waitForFinished(5000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Runs in a child process on a real X display (the parent starts it): shows
// a window the way the island panel does and reads the properties back.
TEST(X11WindowHintsOnDisplay, MarksTheWindowForEveryWorkspaceAboveOthers)
{
    if (!qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP() << "runs only inside the X11 test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window.resize(159, 30);
    X11WindowHints hints;
    hints.markAsIsland(quintptr(window.winId()));
    window.show();
    QCoreApplication::processEvents();
    QApplication::sync();

    const QString id = QString::number(window.winId());
    const QString state = xprop(id, QStringLiteral("_NET_WM_STATE"));
    for (const char* atom : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
             "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(QLatin1String(atom))) << atom << " in " << state.toStdString();
    EXPECT_TRUE(xprop(id, QStringLiteral("_NET_WM_DESKTOP")).endsWith(QStringLiteral("4294967295")));
    const QString type = xprop(id, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << type.toStdString();
    EXPECT_TRUE(xprop(id, QStringLiteral("WM_HINTS")).contains(QStringLiteral("False")))
        << "the window manager must not give it the input focus";

    // A flag change makes Qt write its own type; the dock type comes back.
    window.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    hints.reassertIslandType(quintptr(window.winId()));
    QApplication::sync();
    EXPECT_TRUE(xprop(id, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")));
    EXPECT_TRUE(xprop(id, QStringLiteral("WM_HINTS")).contains(QStringLiteral("True")));
}

TEST(X11WindowHints, OnARealXServer)
{
    for (const char* tool : {"Xvfb", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (qEnvironmentVariableIsSet(kChildSwitch))
        GTEST_SKIP();

    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());

    QProcess child;
    auto env = display.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kChildSwitch), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=X11WindowHintsOnDisplay.*")});
    const bool finished = child.waitForFinished(30000);
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
} // namespace quillet
