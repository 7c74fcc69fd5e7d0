/*
 * Starts Xvfb, learns its display number from its output and gives programs an environment that
 * points to it. The name is set only after a probe connection succeeds, and isUp() rests on that
 * name, so callers check it before running anything. Tools, the window manager and the child test
 * binary all get their display from environment().
 */
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

namespace quillet::testing {

namespace {
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A polite end first, so the process can clean up; it is killed after three seconds without
    // one.
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
}
} // namespace

PrivateDisplay::PrivateDisplay(const QString& screen)
{
    // The display number is read from stdout, so the server's messages on stderr must not mix with
    // it.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1: the server writes its display number on stdout when ready.
    server_.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), screen,
            QStringLiteral("+extension"), QStringLiteral("GLX"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            // Keeps what a tool set (the root colour) when its client leaves.
            QStringLiteral("-noreset")});
    if (!server_.waitForStarted(3000))
        return;
    // Waits for a complete line, as a read may bring only part of the number; 100 rounds of up to
    // 100 ms make about ten seconds.
    for (int i = 0; i < 100 && !server_.canReadLine(); ++i)
        server_.waitForReadyRead(100);
    const QByteArray line = server_.readLine().trimmed();
    if (line.isEmpty())
        return;
    // Up once a client gets through; under a loaded machine the first
    // connection can still be refused right after the number is written.
    const QByteArray name = ":" + line;
    for (int i = 0; i < 100; ++i) {
        xcb_connection_t* probe = xcb_connect(name.constData(), nullptr);
        // xcb_connect returns an object even on failure, so the error is asked for separately and
        // the probe is disconnected either way.
        const bool connected = !xcb_connection_has_error(probe);
        xcb_disconnect(probe);
        if (connected) {
            name_ = name;
            return;
        }
        QThread::msleep(50);
    }
}

PrivateDisplay::~PrivateDisplay()
{
    // The window manager is a client of the server, so it goes first, while its display still
    // exists.
    if (windowManager_)
        stop(*windowManager_);
    stop(server_);
}

QProcessEnvironment PrivateDisplay::environment() const
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
    return env;
}

bool PrivateDisplay::run(const QString& tool, const QStringList& args, QByteArray* output) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(tool, args);
    // Also false when the tool could not be started; `output` is then untouched. After a finished
    // run it is filled even if the exit code is not 0.
    if (!process.waitForFinished(5000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

PrivateDisplay::ChildRun PrivateDisplay::runThisBinary(
    const QString& filter, const char* childSwitch, const QString& value) const
{
    QProcess child;
    auto env = environment();
    // Set explicitly because the child inherits this process's environment, where the platform may
    // already be "offscreen".
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(childSwitch), value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ChildRun run;
    // After a timeout the exit code means nothing, which is why passed() looks at `finished` as
    // well.
    run.finished = child.waitForFinished(30000);
    run.output = QString::fromUtf8(child.readAll());
    run.exitCode = child.exitCode();
    return run;
}

bool PrivateDisplay::startWindowManager()
{
    // Without a name, openbox would be started with an empty DISPLAY.
    if (!isUp())
        return false;
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(environment());
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->setStandardErrorFile(QProcess::nullDevice());
    windowManager_->start(QStringLiteral("openbox"), {});
    if (!windowManager_->waitForStarted(3000))
        return false;
    // Up once it owns the window manager selection and sets _NET_SUPPORTING_WM_CHECK;
    // its first start on a fresh machine (fonts, menus) can take seconds.
    for (int i = 0; i < 300; ++i) {
        QByteArray out;
        // xprop can exit with 0 when the property is absent, so its text has to be searched too.
        if (run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out)
            && out.contains("window id"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool PrivateDisplay::setMonitor(const QString& name, const QString& geometry, const QString& output) const
{
    return run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry, output});
}

bool PrivateDisplay::ChildRun::passed(int tests) const
{
    // For 3 the line is "[  PASSED  ] 3 tests.". The count matters because a filter that matches
    // nothing can still exit with 0, and skipped tests are not counted as passed.
    const QString line = tests == 1 ? QStringLiteral("[  PASSED  ] 1 test.")
                                    : QStringLiteral("[  PASSED  ] %1 tests.").arg(tests);
    return finished && exitCode == 0 && output.contains(line);
}

QString missingTool(std::initializer_list<const char*> tools)
{
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return {};
}

} // namespace quillet::testing
