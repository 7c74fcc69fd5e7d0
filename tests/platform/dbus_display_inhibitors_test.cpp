#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <functional>

#include "platform/linux/dbus_display_inhibitors.h"
#include "tests/support/private_bus.h"
#include "tests/support/wait_for.h"

// One entry of ListInhibitors as it crosses the bus: four strings and two unsigned integers, D-Bus
// signature (ssssuu). The order of writing in the operators below fixes that signature, so both
// must change together.
struct StandInInhibitor {
    QString what, who, why, mode;
    uint uid = 0;
    uint pid = 0;
};
// Has to stand at global scope, as the macro specialises a Qt template that lives there; this is
// why the struct is outside the quillet namespace.
Q_DECLARE_METATYPE(StandInInhibitor)

QDBusArgument& operator<<(QDBusArgument& out, const StandInInhibitor& i)
{
    // Without the begin and end calls the six values would go out as separate arguments instead of
    // one structure.
    out.beginStructure();
    out << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, StandInInhibitor& i)
{
    // The tests only send this type, but qDBusRegisterMetaType needs both operators to compile.
    in.beginStructure();
    in >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    in.endStructure();
    return in;
}

namespace quillet {
namespace {

using testing::becomes;

using testing::PrivateBus;

// logind's inhibitor list, set by the test.
class LogindStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QList<StandInInhibitor> inhibitors;
    // Grows by one with each question that reaches logind, which lets a test tell a fresh read
    // from an old verdict.
    int calls = 0;
public Q_SLOTS:
    QList<StandInInhibitor> ListInhibitors()
    {
        ++calls;
        return inhibitors;
    }
};

// The GNOME session's answer to "is idle inhibited", set by the test.
class SessionStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    bool idleInhibited = false;
    uint askedFlags = 0;
public Q_SLOTS:
    bool IsInhibited(uint flags)
    {
        // Kept so that a test can require exactly 8; the bit test below would also accept 12, for
        // example.
        askedFlags = flags;
        // Says yes only to a question that includes bit 8: flags 12 passes, while flags 4 gets
        // false even with idleInhibited set.
        return (flags & 8) && idleInhibited;
    }
};

// The freedesktop power manager of Plasma and Xfce, set by the test; one
// that hangs keeps every question unanswered.
class PowerManagerStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")
public:
    bool hasInhibit = false;
    bool hangs = false;
    int calls = 0;
public Q_SLOTS:
    bool HasInhibit()
    {
        // Counted before the hang check, so a question that never gets its answer still shows up.
        ++calls;
        // With a delayed reply Qt drops the returned value and leaves the answering to the slot's
        // owner. Nobody sends one here, so the caller waits until its own time limit.
        if (hangs)
            setDelayedReply(true);
        return hasInhibit;
    }
};

// Qt keeps a connection by its name: every test gets names of its own.
QString uniqueName(const char* name)
{
    // One counter serves all prefixes, so a run gives names such as logind-1 and session-2.
    // Reusing a name would hand back the earlier connection, still tied to the bus of an earlier
    // test.
    static int count = 0;
    return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(++count);
}

// Gives each test fresh buses with logind and the GNOME session already on them. The power manager
// joins only through startPowerManager(), so tests can also cover a desktop without one.
class DisplayInhibitorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // Both the structure and its list must be known to Qt D-Bus before the object is exported,
        // or ListInhibitors has a return type that cannot be sent.
        qDBusRegisterMetaType<StandInInhibitor>();
        qDBusRegisterMetaType<QList<StandInInhibitor>>();
        ASSERT_TRUE(systemBus.isUp());
        ASSERT_TRUE(sessionBus.isUp());
        logindSide = systemBus.connect(uniqueName("logind"));
        ASSERT_TRUE(logindSide.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(logindSide.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
        sessionSide = sessionBus.connect(uniqueName("session"));
        ASSERT_TRUE(sessionSide.registerService(QStringLiteral("org.gnome.SessionManager")));
        ASSERT_TRUE(sessionSide.registerObject(QStringLiteral("/org/gnome/SessionManager"), &session, QDBusConnection::ExportAllSlots));
    }

    std::unique_ptr<DbusDisplayInhibitors> make()
    {
        auto reader = std::make_unique<DbusDisplayInhibitors>(
            systemBus.connect(uniqueName("reader-system")), sessionBus.connect(uniqueName("reader-session")));
        const int before = reader->readsDone();
        EXPECT_TRUE(becomes([&] { return reader->readsDone() > before; }));
        return reader;
    }
    // Asks again and waits until that read is in.
    void reread(DbusDisplayInhibitors& reader)
    {
        // The count is taken before asking; taken afterwards, it could already include the read
        // being waited for.
        const int before = reader.readsDone();
        reader.reread();
        ASSERT_TRUE(becomes([&] { return reader.readsDone() > before; }));
    }
    // Puts the power manager on the session bus.
    void startPowerManager()
    {
        powerSide = sessionBus.connect(uniqueName("power"));
        ASSERT_TRUE(powerSide.registerService(QStringLiteral("org.freedesktop.PowerManagement")));
        ASSERT_TRUE(powerSide.registerObject(
            QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"), &power, QDBusConnection::ExportAllSlots));
    }
    void emitPowerManagerChange(bool hasInhibit)
    {
        // Sent from powerSide, the connection that owns the service name, so a subscription
        // limited to that service lets the signal through.
        emitSignal(powerSide, QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
            QStringLiteral("org.freedesktop.PowerManagement.Inhibit"), QStringLiteral("HasInhibitChanged"), {hasInhibit});
    }
    void emitSignal(QDBusConnection& side, const QString& path, const QString& interface, const QString& name,
        const QVariantList& args)
    {
        auto message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(args);
        ASSERT_TRUE(side.send(message));
    }

    PrivateBus systemBus {true};
    PrivateBus sessionBus {true};
    // Unconnected placeholders, as QDBusConnection has no default constructor. SetUp() fills the
    // first two, startPowerManager() the third.
    QDBusConnection logindSide {QString()};
    QDBusConnection sessionSide {QString()};
    QDBusConnection powerSide {QString()};
    LogindStandIn logind;
    SessionStandIn session;
    PowerManagerStandIn power;
};

TEST_F(DisplayInhibitorsTest, OnlyAnotherProcessBlockingIdleWithLogindCounts)
{
    // Stands for an inhibitor taken by the program itself, since the reader runs in this same
    // process.
    const uint self = uint(::getpid());
    struct Case {
        const char* name;
        StandInInhibitor inhibitor;
        bool counts;
    };
    // The first field is a colon-separated list, so "sleep:idle:handle-lid-switch" counts through
    // its middle item. A "delay" lock only postpones the action for a while, which is why the
    // third case differs from the first in mode alone and yet does not count.
    const std::vector<Case> cases {
        {"player blocks idle", {"idle", "mpv", "Playing video", "block", 1000, 4242}, true},
        {"idle among others", {"sleep:idle:handle-lid-switch", "Films", "Playing", "block", 1000, 4242}, true},
        {"idle only delayed", {"idle", "mpv", "Playing video", "delay", 1000, 4242}, false},
        {"sleep only", {"sleep", "Updater", "Installing", "block", 0, 4242}, false},
        {"our own", {"idle", "Quillet", "ours", "block", 1000, self}, false},
    };
    // One reader goes through all the cases, so the third one also shows that a true verdict from
    // the second is taken back.
    auto reader = make();
    EXPECT_FALSE(reader->othersKeepDisplayAwake());
    for (const Case& c : cases) {
        logind.inhibitors = {c.inhibitor};
        reread(*reader);
        EXPECT_EQ(reader->othersKeepDisplayAwake(), c.counts) << c.name;
    }
}

TEST_F(DisplayInhibitorsTest, TheSessionsIdleInhibitorsCountToo)
{
    // Set before the reader exists: its very first read must bring the session's answer, with no
    // reread() or signal.
    session.idleInhibited = true;
    auto reader = make();
    EXPECT_TRUE(reader->othersKeepDisplayAwake());
    EXPECT_EQ(session.askedFlags, 8u);
}

TEST_F(DisplayInhibitorsTest, ChangeReportsReadAgainWithoutBeingAsked)
{
    auto reader = make();
    logind.inhibitors = {{"idle", "mpv", "Playing video", "block", 1000, 4242}};
    // The signal says that idle is blocked but not by which process. The list is therefore filled
    // first, so that a read caused by the signal finds an entry with a foreign pid.
    emitSignal(logindSide, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"),
        {QStringLiteral("org.freedesktop.login1.Manager"), QVariantMap {{QStringLiteral("BlockInhibited"), QStringLiteral("idle")}},
            QStringList {}});
    EXPECT_TRUE(becomes([&] { return reader->othersKeepDisplayAwake(); }));

    // The reason moves from logind to the session while the verdict stays true.
    logind.inhibitors.clear();
    session.idleInhibited = true;
    emitSignal(sessionSide, QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
        QStringLiteral("InhibitorAdded"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1")))});
    // The verdict alone would pass at once on the old answer. The counts demand a third read: one
    // from make(), one from PropertiesChanged and one from InhibitorAdded, each of which asks
    // logind.
    EXPECT_TRUE(becomes([&] { return reader->readsDone() >= 3 && reader->othersKeepDisplayAwake() && logind.calls >= 3; }));
    session.idleInhibited = false;
    emitSignal(sessionSide, QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
        QStringLiteral("InhibitorRemoved"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1")))});
    EXPECT_TRUE(becomes([&] { return !reader->othersKeepDisplayAwake(); }));
}

TEST_F(DisplayInhibitorsTest, ThePowerManagersInhibitCountsWhileItRuns)
{
    auto reader = make();
    EXPECT_FALSE(reader->othersKeepDisplayAwake());

    // The service appears after the reader was made, so its presence has to be noticed later than
    // at construction.
    startPowerManager();
    power.hasInhibit = true;
    reread(*reader);
    EXPECT_TRUE(reader->othersKeepDisplayAwake());
    // The read in make() found no power manager and asked nothing, so the single call comes from
    // reread().
    EXPECT_EQ(power.calls, 1);

    power.hasInhibit = false;
    reread(*reader);
    EXPECT_FALSE(reader->othersKeepDisplayAwake());
}

TEST_F(DisplayInhibitorsTest, ThePowerManagersChangeReportCarriesTheAnswer)
{
    startPowerManager();
    auto reader = make();
    ASSERT_FALSE(reader->othersKeepDisplayAwake());
    // Baseline after the first read, to show below that the signals cause no further question.
    const int calls = power.calls;

    // power.hasInhibit stays false all along. Asking again would bring back "no", so a true
    // verdict can only come from the signal's own argument.
    emitPowerManagerChange(true);
    EXPECT_TRUE(becomes([&] { return reader->othersKeepDisplayAwake(); }));
    emitPowerManagerChange(false);
    EXPECT_TRUE(becomes([&] { return !reader->othersKeepDisplayAwake(); }));
    EXPECT_EQ(power.calls, calls);
}

TEST_F(DisplayInhibitorsTest, APowerManagerThatNeverAnswersNeitherHoldsUpNorCounts)
{
    startPowerManager();
    power.hangs = true;
    // Would make the verdict true if it ever got through, so the false at the end shows that
    // silence is not taken for a yes.
    power.hasInhibit = true;
    session.idleInhibited = true;

    QElapsedTimer asked;
    asked.start();
    // Constructed directly because make() would wait for the read to finish, and the state before
    // that is what matters here.
    DbusDisplayInhibitors reader(systemBus.connect(uniqueName("reader-system")), sessionBus.connect(uniqueName("reader-session")));
    EXPECT_LT(asked.elapsed(), 100);
    EXPECT_FALSE(reader.othersKeepDisplayAwake());

    // The session's answer counts while the power manager still keeps quiet.
    EXPECT_TRUE(becomes([&] { return reader.othersKeepDisplayAwake(); }));
    // The verdict follows each answer as it comes, while readsDone() moves only once every
    // question is answered or given up. A count of 0 beside a true verdict shows the power
    // manager's question is still open.
    EXPECT_EQ(reader.readsDone(), 0);
    ASSERT_TRUE(becomes([&] { return reader.readsDone() == 1; }));

    // Once its time is up, the silent one reads "no".
    session.idleInhibited = false;
    reread(reader);
    EXPECT_FALSE(reader.othersKeepDisplayAwake());
    // One question for each of the two reads: an earlier silence does not stop the reader from
    // asking again.
    EXPECT_EQ(power.calls, 2);
}

// A session bus that would start a power manager on demand; starting it
// leaves a mark and nothing claims the name.
TEST(DisplayInhibitors, ThePowerManagerIsNeverStartedJustToBeAsked)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString mark = folder.filePath(QStringLiteral("started"));
    const QString socket = folder.filePath(QStringLiteral("socket"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("services")));
    QFile service(folder.filePath(QStringLiteral("services/org.freedesktop.PowerManagement.service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    // An activation file: a message to this name that allows auto-start makes the daemon run
    // touch, which creates the mark. The process never claims the name, so a caller would also be
    // left waiting.
    service.write("[D-BUS Service]\nName=org.freedesktop.PowerManagement\nExec=/usr/bin/touch " + mark.toUtf8() + "\n");
    service.close();
    QFile config(folder.filePath(QStringLiteral("bus.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The configuration names one service directory, so the entry above is the only service this
    // bus can start. The open policy lets the reader connect and call without further rules.
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:path="
        + socket.toUtf8() + "</listen><auth>EXTERNAL</auth><servicedir>" + folder.filePath(QStringLiteral("services")).toUtf8()
        + "</servicedir><policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
    config.close();

    QProcess daemon;
    // With --nofork the daemon stays the direct child of QProcess, so terminate() below reaches
    // it.
    daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"), QStringLiteral("--config-file=") + config.fileName()});
    ASSERT_TRUE(daemon.waitForStarted(3000));
    // A started process may not be listening yet; the socket file appears when the daemon binds
    // it.
    ASSERT_TRUE(becomes([&] { return QFile::exists(socket); }));
    const QString name = uniqueName("activating");
    {
        // The system side is a name that was never connected, which leaves the session bus as the
        // only source. The inner scope destroys the reader before its connection is closed by
        // name.
        DbusDisplayInhibitors reader(
            QDBusConnection(QStringLiteral("none")), QDBusConnection::connectToBus(QStringLiteral("unix:path=") + socket, name));
        EXPECT_TRUE(becomes([&] { return reader.readsDone() >= 1; }));
        EXPECT_FALSE(reader.othersKeepDisplayAwake());
    }
    QDBusConnection::disconnectFromBus(name);
    EXPECT_FALSE(QFile::exists(mark));
    daemon.terminate();
    // Waits for the exit so that the daemon is gone before QTemporaryDir removes the folder with
    // its socket.
    daemon.waitForFinished(3000);
}

TEST(DisplayInhibitors, NoServicesAndNoBusesMeanNoVideoAndNoWait)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // A working bus with nobody on it: the read must finish although no service owns the names it
    // asks for.
    PrivateBus empty(true);
    ASSERT_TRUE(empty.isUp());
    DbusDisplayInhibitors reader(empty.connect(uniqueName("a")), empty.connect(uniqueName("b")));
    EXPECT_TRUE(becomes([&] { return reader.readsDone() >= 1; }));
    EXPECT_FALSE(reader.othersKeepDisplayAwake());

    QElapsedTimer asked;
    asked.start();
    DbusDisplayInhibitors unconnected(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
    // An explicit read on dead connections must return quickly too, not only the constructor; both
    // fall within the 100 ms below.
    unconnected.reread();
    EXPECT_FALSE(unconnected.othersKeepDisplayAwake());
    EXPECT_LT(asked.elapsed(), 100);
}

} // namespace
} // namespace quillet

#include "dbus_display_inhibitors_test.moc"
