// The notifications backend against a private session bus, with a stand-in
// notification service on its own connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/linux/dbus_notifications.h"
#include "tests/support/private_bus.h"

namespace quillet {

class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList capabilities;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
};

namespace {

class DbusNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bus = std::make_unique<testing::PrivateBus>();
        if (!bus->isUp())
            return;
        address = bus->address();
        // Before the first use of the session bus in this process.
        bus->exportAsSessionBus();
    }

    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
        bus.reset();
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon";
    }

    // Waits for the answer, at most 5 s.
    static std::optional<Expected<NotificationPermission, NotificationError>> ask()
    {
        DbusNotifications notifications;
        std::optional<Expected<NotificationPermission, NotificationError>> answer;
        notifications.requestPermission([&](Expected<NotificationPermission, NotificationError> r) { answer.emplace(r); });
        QDeadlineTimer deadline(5000);
        while (!answer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return answer;
    }

    static inline std::unique_ptr<testing::PrivateBus> bus;
    static inline QString address;
};

TEST_F(DbusNotificationsTest, NoServiceOnTheBusIsNoPermission)
{
    auto answer = ask();
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->hasValue());
    EXPECT_EQ(answer->error(), NotificationError::noService);
}

TEST_F(DbusNotificationsTest, AServiceGrantsAndItsCapabilitiesTellAboutSounds)
{
    auto server = QDBusConnection::connectToBus(address, QStringLiteral("stand-in"));
    ASSERT_TRUE(server.isConnected());
    StandInNotifications standIn;
    standIn.capabilities = {QStringLiteral("body"), QStringLiteral("sound")};
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &standIn, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

    auto answer = ask();
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->hasValue());
    EXPECT_TRUE((*answer)->granted);
    EXPECT_TRUE((*answer)->soundsAllowed);

    standIn.capabilities = {QStringLiteral("body")};
    answer = ask();
    ASSERT_TRUE(answer && answer->hasValue());
    EXPECT_FALSE((*answer)->soundsAllowed);

    server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

} // namespace
} // namespace quillet

#include "dbus_notifications_test.moc"
