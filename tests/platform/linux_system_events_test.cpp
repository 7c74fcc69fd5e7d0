#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTimer>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/log_capture.h"
#include "platform/linux/linux_system_events.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_display.h"
#include "tests/support/test_environment.h"

namespace quillet {
namespace {

using testing::PrivateBus;
using testing::PrivateDisplay;

using ::testing::ElementsAre;

// Records the callbacks in order; the loop ends when `expected` have come.
struct Recorder {
    // The lambdas capture `this`, so a Recorder has to stay where it was built; its QEventLoop
    // member already rules out copying and moving.
    explicit Recorder(SystemEvents& events)
    {
        events.onWillSleep = [this] { note("willSleep"); };
        events.onDidWake = [this] { note("didWake"); };
        events.onScreensSlept = [this] { note("screensSlept"); };
        events.onScreensWoke = [this] { note("screensWoke"); };
        events.onClockChanged = [this] { note("clockChanged"); };
    }
    void note(std::string what)
    {
        // A callback that comes while no loop is running is still kept here. The quit below does
        // nothing then, and a later waitFor finds the entry by its count.
        seen.push_back(std::move(what));
        if (seen.size() >= expected)
            loop.quit();
    }
    // Runs until `count` callbacks in all have come, or the guard ends it.
    void waitFor(std::size_t count, int guardMs = 5000)
    {
        // `count` is the total since construction, not the number of new callbacks: with one
        // already seen, waitFor(2) waits for one more.
        expected = count;
        // Callbacks that are already in will not quit the loop again, so without this return the
        // wait would last until the guard.
        if (seen.size() >= expected)
            return;
        // Running into the guard is not reported. Callers have to check `seen` afterwards, and
        // tests that expect silence rely on the guard to end the wait.
        QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::vector<std::string> seen;
    std::size_t expected = 1;
    QEventLoop loop;
};

// The socket path does not exist, so the connection fails and the tests do not depend on whether
// the machine has a system bus.
QDBusConnection noBus()
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/quillet-bus"), QStringLiteral("none"));
}

TEST(LinuxSystemEvents, WithoutASystemBusSaysSoOnceAndWatchesTheClock)
{
    LogCapture log;
    LinuxSystemEvents events(noBus());
    Recorder recorder(events);
    events.start();
    // The second start must not repeat the log line: ElementsAre below accepts exactly one
    // message.
    events.start();
    EXPECT_THAT(log.messages("timer"), ElementsAre("No system bus: sleep and wake are not followed"));
    EXPECT_FALSE(events.isFollowingSleep());
    // Armed for clock changes, and nothing fires while the clock is left alone.
    EXPECT_TRUE(events.isWatchingClock());
    // Nothing is expected, so this wait normally lasts the full 200 ms.
    recorder.waitFor(1, 200);
    EXPECT_TRUE(recorder.seen.empty());
}

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

// logind's Inhibit on the stand-in bus: hands out the write end of a pipe,
// so the test sees when every copy of the lock has been let go.
class LogindStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Only the read ends are ours to close. Each write end was closed in Inhibit, and its copies
    // belong to whoever holds the lock.
    ~LogindStandIn() override
    {
        for (int fd : readEnds_)
            ::close(fd);
    }
    QStringList lastRequest;
    int requests = 0;
    // True when no lock handed out is still open anywhere.
    bool allLocksReleased() const
    {
        for (int fd : readEnds_) {
            // Nothing is ever written to the pipes, so a read end stays silent while a copy of its
            // write end is open: poll gives 0 and the lock counts as held. When the last copy
            // closes, poll gives 1 with POLLHUP, which is reported without being asked for. With
            // no locks handed out the answer is true.
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1 || !(p.revents & POLLHUP))
                return false;
        }
        return true;
    }

public Q_SLOTS:
    // Every caller is in the one session.
    QDBusObjectPath GetSession(const QString&) { return QDBusObjectPath(kSessionPath); }
    // Both lookups give the same path, so the tests do not depend on which of them the listener
    // calls.
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(kSessionPath); }
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        lastRequest = {what, who, why, mode};
        ++requests;
        // If the pipe cannot be made, the reply carries no valid descriptor and no read end is
        // kept, though the request has been counted.
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        readEnds_.push_back(ends[0]);
        // The descriptor holds its own copy; ours would keep the pipe open.
        QDBusUnixFileDescriptor lock(ends[1]);
        ::close(ends[1]);
        return lock;
    }

private:
    std::vector<int> readEnds_;
};

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(LinuxSystemEvents, FollowsPrepareForSleepFromLogind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(logind.isConnected());
    // Owning this name is what sets `logind` apart from the impostor further down, which sends the
    // same signal on the same bus without it.
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    LogindStandIn manager;
    ASSERT_TRUE(logind.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
        QDBusConnection::ExportAllSlots));

    LinuxSystemEvents events(bus.connect(QStringLiteral("listener")));
    Recorder recorder(events);
    events.start();
    ASSERT_TRUE(events.isFollowingSleep());
    // The lock arrives with a reply that no callback announces, so it is polled: at most 100
    // rounds of 20 ms, about 2 s, ending early once it is held.
    for (int i = 0; i < 100 && !events.holdsSleepDelay(); ++i)
        spin(20);
    ASSERT_TRUE(events.holdsSleepDelay()) << "sleep waits until we have noted it";
    EXPECT_EQ(manager.lastRequest,
        (QStringList {"sleep", "Quillet", "Noting the time before sleep", "delay"}));

    // A failed ASSERT inside a lambda returns from the lambda only; the test itself goes on.
    auto signal = [&](bool goingToSleep) {
        auto message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        message << goingToSleep;
        ASSERT_TRUE(logind.send(message));
    };
    signal(true);
    recorder.waitFor(1);
    // By the time willSleep has been noted the lock must be gone, since logind delays sleep as
    // long as a copy is open. The first check asks the listener, the second asks the pipe itself.
    EXPECT_FALSE(events.holdsSleepDelay());
    EXPECT_TRUE(manager.allLocksReleased()) << "logind may sleep now";
    signal(false);
    recorder.waitFor(2);
    EXPECT_THAT(recorder.seen, ElementsAre("willSleep", "didWake"));
    for (int i = 0; i < 100 && !events.holdsSleepDelay(); ++i)
        spin(20);
    EXPECT_TRUE(events.holdsSleepDelay()) << "taken again for the next sleep";
    // One request at the start and one after waking; going to sleep makes none.
    EXPECT_EQ(manager.requests, 2);

    // The same signal from someone who is not logind is not believed.
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    auto fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    fake << true;
    ASSERT_TRUE(impostor.send(fake));
    // Two callbacks have come so far, so only a believed fake could end this wait before its 300
    // ms.
    recorder.waitFor(3, 300);
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST(LinuxSystemEvents, FollowsTheScreensaverOfTheXDisplay)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    PrivateDisplay display;
    ASSERT_TRUE(display.isUp());
    // The display is found through the environment, so DISPLAY must point to the private server
    // before `events` is started. The old value is put back at the end for the tests that follow.
    const QByteArray previous = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.name());

    LinuxSystemEvents events(noBus());
    Recorder recorder(events);
    events.start();
    ASSERT_TRUE(events.isWatchingScreens());

    // A second client forces the screen saver, so the listener hears of it from the X server and
    // not through its own connection. xcb_connect does not return null on failure, hence the
    // separate error check.
    xcb_connection_t* other = xcb_connect(display.name().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    xcb_force_screen_saver(other, XCB_SCREEN_SAVER_ACTIVE);
    // xcb buffers requests; without the flush the server might not see this one while the test
    // waits.
    xcb_flush(other);
    recorder.waitFor(1);
    xcb_force_screen_saver(other, XCB_SCREEN_SAVER_RESET);
    xcb_flush(other);
    recorder.waitFor(2);
    xcb_disconnect(other);
    EXPECT_THAT(recorder.seen, ElementsAre("screensSlept", "screensWoke"));

    // A null array means that the variable was not set, which differs from being set to an empty
    // value.
    if (previous.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", previous);
}

TEST(LinuxSystemEvents, WithoutAnXDisplayDoesNotWatchScreens)
{
    const QByteArray previous = qgetenv("DISPLAY");
    // Under a desktop session DISPLAY would be set, and the listener could find a real display.
    qunsetenv("DISPLAY");
    LinuxSystemEvents events(noBus());
    events.start();
    EXPECT_FALSE(events.isWatchingScreens());
    if (!previous.isNull())
        qputenv("DISPLAY", previous);
}

// The second listener hears sleep as well as the owner of the callbacks,
// and the user switch and the lockers that only it hears.
TEST(LinuxSystemEvents, FollowsOurSessionsSwitchesAndLockers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    using Event = SystemEvents::Event;
    // Two separate buses: the first plays the system bus with logind, the second the session bus
    // with the screen locker.
    PrivateBus bus;
    PrivateBus sessionBus;
    ASSERT_TRUE(bus.isUp());
    ASSERT_TRUE(sessionBus.isUp());
    QDBusConnection logind = bus.connect(QStringLiteral("session-logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    LogindStandIn manager;
    ASSERT_TRUE(logind.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
        QDBusConnection::ExportAllSlots));

    LinuxSystemEvents events(bus.connect(QStringLiteral("session-listener")), sessionBus.connect(QStringLiteral("session-bus-listener")));
    Recorder recorder(events);
    std::vector<Event> heard;
    events.listen([&](Event event) { heard.push_back(event); });
    events.start();
    // The session's path is looked up asynchronously. The signals below come from that path, so
    // they are sent only once the listener knows it.
    for (int i = 0; i < 100 && events.sessionPath().isEmpty(); ++i)
        spin(20);
    ASSERT_EQ(events.sessionPath(), kSessionPath);

    auto properties = [&](QVariantMap changed) {
        auto message = QDBusMessage::createSignal(
            kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        // PropertiesChanged carries three arguments: the interface, the changed values and the
        // names of invalidated properties, here none.
        message << QStringLiteral("org.freedesktop.login1.Session") << changed << QStringList {};
        return message;
    };
    auto sessionSignal = [&](const char* name) {
        return QDBusMessage::createSignal(
            kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QString::fromUtf8(name));
    };
    auto screenSaver = [&](bool active) {
        auto message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
        message << active;
        return message;
    };
    auto sleep = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    sleep << true;
    QDBusConnection locker = sessionBus.connect(QStringLiteral("session-locker"));
    QDBusConnection impostor = bus.connect(QStringLiteral("session-impostor"));

    // Each sender's signals arrive in order; each step waits for its own.
    auto step = [&](QDBusConnection& from, const QDBusMessage& message, std::size_t expected) {
        // `expected` is the total heard so far. A step that should stay silent asks for one more
        // than have come, so it waits out all 100 rounds of 10 ms: after sessionResigned the
        // repeated `Active` asks for 2 while 1 has come. The next real change then reaches that
        // same 2.
        ASSERT_TRUE(from.send(message));
        for (int i = 0; i < 100 && heard.size() < expected; ++i)
            spin(10);
    };
    step(logind, properties({{QStringLiteral("Active"), false}}), 1);
    // Unchanged, and another property: nothing.
    step(logind, properties({{QStringLiteral("Active"), false}, {QStringLiteral("IdleHint"), true}}), 2);
    step(logind, properties({{QStringLiteral("Active"), true}}), 2);
    step(logind, sessionSignal("Lock"), 3);
    // The same locking told again through the hint.
    step(logind, properties({{QStringLiteral("LockedHint"), true}}), 4);
    step(logind, sessionSignal("Unlock"), 4);
    // The locker registers no service name, yet its signals count; the check of the sender applies
    // to logind's signals.
    step(locker, screenSaver(true), 5);
    step(locker, screenSaver(false), 6);
    // Not logind: not believed.
    step(impostor, sessionSignal("Lock"), 7);
    step(logind, sleep, 7);
    // The owner's callback gets willSleep as well, but none of the session events.
    recorder.waitFor(1);
    EXPECT_THAT(heard,
        ElementsAre(Event::sessionResigned, Event::sessionActive, Event::sessionLocked, Event::sessionUnlocked,
            Event::sessionLocked, Event::sessionUnlocked, Event::willSleep));
    EXPECT_THAT(recorder.seen, ElementsAre("willSleep"));
}

} // namespace
} // namespace quillet

#include "linux_system_events_test.moc"
