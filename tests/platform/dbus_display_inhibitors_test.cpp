#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include <functional>

#include "platform/linux/dbus_display_inhibitors.h"
#include "tests/support/private_bus.h"
#include "tests/support/wait_for.h"

struct StandInInhibitor {
    QString what, who, why, mode;
    uint uid = 0;
    uint pid = 0;
};
Q_DECLARE_METATYPE(StandInInhibitor)

QDBusArgument& operator<<(QDBusArgument& out, const StandInInhibitor& i)
{
    out.beginStructure();
    out << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, StandInInhibitor& i)
{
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
        askedFlags = flags;
        return (flags & 8) && idleInhibited;
    }
};

// Qt keeps a connection by its name: every test gets names of its own.
QString uniqueName(const char* name)
{
    static int count = 0;
    return QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(++count);
}

class DisplayInhibitorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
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
        const int before = reader.readsDone();
        reader.reread();
        ASSERT_TRUE(becomes([&] { return reader.readsDone() > before; }));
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
    QDBusConnection logindSide {QString()};
    QDBusConnection sessionSide {QString()};
    LogindStandIn logind;
    SessionStandIn session;
};

TEST_F(DisplayInhibitorsTest, OnlyAnotherProcessBlockingIdleWithLogindCounts)
{
    const uint self = uint(::getpid());
    struct Case {
        const char* name;
        StandInInhibitor inhibitor;
        bool counts;
    };
    const std::vector<Case> cases {
        {"player blocks idle", {"idle", "mpv", "Playing video", "block", 1000, 4242}, true},
        {"idle among others", {"sleep:idle:handle-lid-switch", "Films", "Playing", "block", 1000, 4242}, true},
        {"idle only delayed", {"idle", "mpv", "Playing video", "delay", 1000, 4242}, false},
        {"sleep only", {"sleep", "Updater", "Installing", "block", 0, 4242}, false},
        {"our own", {"idle", "Quillet", "ours", "block", 1000, self}, false},
    };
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
    session.idleInhibited = true;
    auto reader = make();
    EXPECT_TRUE(reader->othersKeepDisplayAwake());
    EXPECT_EQ(session.askedFlags, 8u);
}

TEST_F(DisplayInhibitorsTest, ChangeReportsReadAgainWithoutBeingAsked)
{
    auto reader = make();
    logind.inhibitors = {{"idle", "mpv", "Playing video", "block", 1000, 4242}};
    emitSignal(logindSide, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"),
        {QStringLiteral("org.freedesktop.login1.Manager"), QVariantMap {{QStringLiteral("BlockInhibited"), QStringLiteral("idle")}},
            QStringList {}});
    EXPECT_TRUE(becomes([&] { return reader->othersKeepDisplayAwake(); }));

    logind.inhibitors.clear();
    session.idleInhibited = true;
    emitSignal(sessionSide, QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
        QStringLiteral("InhibitorAdded"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1")))});
    EXPECT_TRUE(becomes([&] { return reader->readsDone() >= 3 && reader->othersKeepDisplayAwake() && logind.calls >= 3; }));
    session.idleInhibited = false;
    emitSignal(sessionSide, QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
        QStringLiteral("InhibitorRemoved"), {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor1")))});
    EXPECT_TRUE(becomes([&] { return !reader->othersKeepDisplayAwake(); }));
}

TEST(DisplayInhibitors, NoServicesAndNoBusesMeanNoVideoAndNoWait)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus empty(true);
    ASSERT_TRUE(empty.isUp());
    DbusDisplayInhibitors reader(empty.connect(uniqueName("a")), empty.connect(uniqueName("b")));
    EXPECT_TRUE(becomes([&] { return reader.readsDone() >= 1; }));
    EXPECT_FALSE(reader.othersKeepDisplayAwake());

    QElapsedTimer asked;
    asked.start();
    DbusDisplayInhibitors unconnected(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
    unconnected.reread();
    EXPECT_FALSE(unconnected.othersKeepDisplayAwake());
    EXPECT_LT(asked.elapsed(), 100);
}

} // namespace
} // namespace quillet

#include "dbus_display_inhibitors_test.moc"
