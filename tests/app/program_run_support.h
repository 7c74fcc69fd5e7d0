// The real program run by a test: a home of the test's own, the environment
// that puts the program there on a private display and bus with its log on,
// and waits that keep reading what it writes.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <functional>

namespace quillet::testing {

// Makes config, data/Quillet, cache and runtime below `home`; the runtime
// folder is its owner's alone, as the session's would be.
inline bool makeProgramHome(const QString& home)
{
    for (const char* sub : {"config", "data/Quillet", "cache", "runtime"})
        if (!QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub)))
            return false;
    QFile::setPermissions(
        home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// A display's environment `env` with the program's home, its bus and its info log.
inline QProcessEnvironment programEnvironment(QProcessEnvironment env, const QString& home, const QString& busAddress)
{
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.quillet.*.info=true"));
    return env;
}

// Starts the built program (QUILLET_BINARY, set by the build for these tests)
// with `env`; false when it did not start.
inline bool startProgram(QProcess& program, const QProcessEnvironment& env)
{
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(QUILLET_BINARY));
    program.start();
    return program.waitForStarted(10000);
}

// True once `done` holds, false after `ms`; meanwhile wakes on what the
// program writes, while it runs.
inline bool becomesWhileReading(QProcess& program, const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        if (program.state() != QProcess::NotRunning)
            program.waitForReadyRead(20);
        QThread::msleep(10);
    }
    return true;
}

} // namespace quillet::testing
