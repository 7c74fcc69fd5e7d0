#include "app/relaunch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace quillet {

namespace {

QString& capturedExecutable()
{
    static QString path;
    return path;
}

} // namespace

QString Relaunch::Error::description() const
{
    switch (kind) {
    case Kind::noExecutable:
        return QStringLiteral("the program's file is not known");
    case Kind::noProcess:
        // 0 or less would make kill -0 ask about a whole process group.
        return QStringLiteral("no process to wait for");
    case Kind::failedToStart:
        break;
    }
    return reason.isEmpty() ? QStringLiteral("the shell could not be started") : reason;
}

QString Relaunch::script(int checks)
{
    // The shell's own kill: a missing /bin/kill would end the wait at once and
    // start a second copy beside us. Still alive after the last check: give
    // up rather than run two copies.
    return QStringLiteral(
        "i=0; while kill -0 \"$0\" 2>/dev/null && [ $i -lt %1 ]; do sleep 0.2; i=$((i+1)); done\n"
        "kill -0 \"$0\" 2>/dev/null && exit 0\n"
        "exec \"$1\"")
        .arg(qMax(checks, 0));
}

QStringList Relaunch::arguments(const Request& request)
{
    return {QStringLiteral("-c"), script(request.checks), QString::number(request.pid), request.executable};
}

Expected<qint64, Relaunch::Error> Relaunch::start(const Request& request)
{
    if (request.executable.isEmpty())
        return unexpected(Error {Error::Kind::noExecutable, {}});
    if (request.pid <= 0)
        return unexpected(Error {Error::Kind::noProcess, {}});
    // Absolute, so exec never reads the path as one of its options.
    Request absolute = request;
    absolute.executable = QFileInfo(request.executable).absoluteFilePath();
    QProcess process;
    process.setProgram(request.shell);
    process.setArguments(arguments(absolute));
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return unexpected(Error {Error::Kind::failedToStart, process.errorString()});
    return pid;
}

QString Relaunch::currentExecutable()
{
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty() && QFileInfo(appImage).isFile())
        return QFileInfo(appImage).absoluteFilePath();
    return QCoreApplication::applicationFilePath();
}

void Relaunch::setExecutable(QString path) { capturedExecutable() = std::move(path); }

QString Relaunch::executable() { return capturedExecutable(); }

} // namespace quillet
