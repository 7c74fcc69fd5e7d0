/*
 * Checks the X11 window properties written for the island panel and the detection of a running
 * compositor, each against a private X server. The work runs in two processes: the X11WindowHints
 * tests start a display and run this same binary on it, and the X11WindowHintsOnDisplay tests do
 * the checking there under the xcb platform. An environment variable tells a child which role it
 * has, and without it the display tests skip themselves. Results come back as an exit code plus
 * the child's printed output, and both are judged.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include "tests/support/private_display.h"
#include "platform/linux/x11_window_hints.h"

namespace quillet {
namespace {

constexpr const char* kChildSwitch = "QUILLET_X11_HINTS_CHILD";
// "1" when the parent started a compositor on the display, "0" when not.
constexpr const char* kCompositorSwitch = "QUILLET_X11_HINTS_COMPOSITOR";

// Reads the property from the server over xprop's own connection, so it shows what other programs
// see and not what Qt remembers. If xprop cannot start, the result is an empty string, and the
// contains() checks on it fail.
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
    // On another platform plugin winId() would be no X11 window id, and xprop could not look it
    // up.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window.resize(159, 30);
    X11WindowHints hints;
    // winId() creates the native window, so the hints are written before show() maps it and are
    // already in place when it first appears.
    hints.markAsIsland(quintptr(window.winId()));
    window.show();
    QCoreApplication::processEvents();
    // Requests may still sit in Qt's output buffer; they have to reach the server before xprop, a
    // separate client, asks for them.
    QApplication::sync();

    const QString id = QString::number(window.winId());
    const QString state = xprop(id, QStringLiteral("_NET_WM_STATE"));
    for (const char* atom : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
             "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(QLatin1String(atom))) << atom << " in " << state.toStdString();
    // 4294967295 is 0xFFFFFFFF, the value that _NET_WM_DESKTOP uses for a window shown on all
    // desktops.
    EXPECT_TRUE(xprop(id, QStringLiteral("_NET_WM_DESKTOP")).endsWith(QStringLiteral("4294967295")));
    const QString type = xprop(id, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    EXPECT_TRUE(type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << type.toStdString();
    EXPECT_TRUE(xprop(id, QStringLiteral("WM_HINTS")).contains(QStringLiteral("False")))
        << "the window manager must not give it the input focus";

    // A flag change makes Qt write its own type; the dock type comes back.
    window.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    // Has to follow the flag change, since Qt's own write of the type would otherwise be the last
    // one. The WM_HINTS check then shows that the new focus setting survived this call.
    hints.reassertIslandType(quintptr(window.winId()));
    QApplication::sync();
    EXPECT_TRUE(xprop(id, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")));
    EXPECT_TRUE(xprop(id, QStringLiteral("WM_HINTS")).contains(QStringLiteral("True")));
}

TEST(X11WindowHintsOnDisplay, SeesWhetherACompositorRuns)
{
    if (!qEnvironmentVariableIsSet(kCompositorSwitch))
        GTEST_SKIP() << "runs only inside the X11 test below";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const bool expected = qEnvironmentVariable(kCompositorSwitch) == QStringLiteral("1");
    X11WindowHints hints;
    // A compositor just started takes its selection within moments.
    QDeadlineTimer deadline(expected ? 5000 : 0);
    // Expecting "0", the deadline has run out from the start, so this first look alone decides.
    // Expecting "1", the loop looks again every 20 ms for up to 5 seconds and stops at the first
    // sighting.
    bool seen = hints.hasCompositor();
    while (seen != expected && !deadline.hasExpired()) {
        QThread::msleep(20);
        seen = hints.hasCompositor();
    }
    EXPECT_EQ(seen, expected);
}

// Starts this binary again on the display, running only `filter`.
QString runChild(const testing::PrivateDisplay& display, const char* filter, const char* switchName,
    const QString& value, int* exitCode)
{
    // A child that did not finish is reported as -1, so it cannot be mistaken for a run that ended
    // with 0.
    const auto child = display.runThisBinary(QLatin1String(filter), switchName, value);
    *exitCode = child.finished ? child.exitCode : -1;
    return child.output;
}

TEST(X11WindowHints, TellsACompositedDisplayFromABareOne)
{
    for (const char* tool : {"Xvfb", "xcompmgr"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // A child inherits its switch, so this keeps it from starting displays and children of its
    // own.
    if (qEnvironmentVariableIsSet(kChildSwitch) || qEnvironmentVariableIsSet(kCompositorSwitch))
        GTEST_SKIP();

    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    const char* filter = "X11WindowHintsOnDisplay.SeesWhetherACompositorRuns";
    int exitCode = 0;
    // The bare run comes first because both runs share one display, and the compositor is started
    // only after it.
    QString output = runChild(display, filter, kCompositorSwitch, QStringLiteral("0"), &exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // A skipped test also exits with 0. Only this line of output proves that the test ran in the
    // child and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();

    // Declared after the display, so on an early return it is destroyed, and its process ended,
    // while the display object still exists.
    QProcess compositor;
    compositor.setProcessEnvironment(display.environment());
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted(5000));
    output = runChild(display, filter, kCompositorSwitch, QStringLiteral("1"), &exitCode);
    compositor.terminate();
    compositor.waitForFinished(5000);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(X11WindowHints, OnARealXServer)
{
    for (const char* tool : {"Xvfb", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (qEnvironmentVariableIsSet(kChildSwitch) || qEnvironmentVariableIsSet(kCompositorSwitch))
        GTEST_SKIP();

    testing::PrivateDisplay display;
    ASSERT_TRUE(display.isUp());

    const auto child = display.runThisBinary(QStringLiteral("X11WindowHintsOnDisplay.*"), kChildSwitch);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // The filter matches both display tests, but only kChildSwitch is set, so the compositor test
    // skips itself and exactly one is counted as passed.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output;
}

} // namespace
} // namespace quillet
