/*
 * Runs dbus-daemon on a socket in a numbered folder of the throwaway home, and hands out
 * connections to that address. The constructor waits for the socket but reports no failure, so
 * callers ask isUp() before they connect.
 */
#include "tests/support/private_bus.h"

#include <QThread>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "tests/support/test_environment.h"

namespace quillet::testing {

namespace {
// Gives each bus of the process its own folder: "bus-1", then "bus-2".
std::atomic<int> buses {0};
}

PrivateBus::PrivateBus(bool activatesNothing)
{
    const auto folder = throwawayHome() / ("bus-" + std::to_string(++buses));
    std::filesystem::create_directories(folder);
    const auto socket = folder / "socket";
    address_ = QStringLiteral("unix:path=") + QString::fromStdString(socket.string());

    QStringList args {QStringLiteral("--nofork"), QStringLiteral("--nopidfile")};
    if (activatesNothing) {
        const auto config = folder / "bus.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the daemon reads it. The configuration names no service folders, which leaves the daemon
        // nothing to activate.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << socket.string()
                              << "</listen><auth>EXTERNAL</auth>"
                                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        args << QStringLiteral("--config-file=") + QString::fromStdString(config.string());
    } else {
        args << QStringLiteral("--session") << QStringLiteral("--address=") + address_;
    }
    daemon_.start(QStringLiteral("dbus-daemon"), args);
    if (!daemon_.waitForStarted(3000))
        return;
    // A started process may not have bound its socket yet; 150 waits of 20 ms allow about three
    // seconds.
    for (int i = 0; i < 150 && !std::filesystem::exists(socket); ++i)
        QThread::msleep(20);
}

PrivateBus::~PrivateBus()
{
    // The variable is left alone unless this bus had set it.
    if (exported_)
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000))
            daemon_.kill();
    }
}

bool PrivateBus::isUp() const
{
    // The ten characters of "unix:path=" are cut off to get the file path back.
    return daemon_.state() == QProcess::Running
        && std::filesystem::exists(address_.mid(int(qstrlen("unix:path="))).toStdString());
}

QDBusConnection PrivateBus::connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

void PrivateBus::exportAsSessionBus() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    exported_ = true;
}

} // namespace quillet::testing
