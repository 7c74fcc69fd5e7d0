// The notifications backend against a private session bus with a notification
// server of the test's own, on its own connection, that records every call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"
#include "platform/linux/dbus_notifications.h"
#include "signals/system_notifications.h"
#include "tests/support/private_bus.h"

namespace quillet {

// A notification server whose slots become D-Bus methods and whose signal goes out on the bus. It
// lives in the test's thread, so it answers only while waitFor() runs events. Each call is
// recorded before its reply is sent, so a client that has its answer can count on the record being
// there.
class TestServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of one accepted Notify call; the icon is not kept.
    struct Notified {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    // Without "body-markup" by default, so a test that wants markup has to add it before the
    // backend asks.
    QStringList capabilities {QStringLiteral("body")};
    // Notify answers with an error while set; or not at all.
    bool refuses = false;
    bool hangs = false;
    std::vector<Notified> notified;
    std::vector<uint> closedIDs;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // Qt sends the return value first and then the reference parameters, so the reply carries
    // name, vendor, version and spec version in that order.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("quillet tests");
        version = QStringLiteral("1.0");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test-server");
    }
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
        const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        // Checked before refuses, so a server with both set stays silent.
        if (hangs) {
            // Marks the reply as coming later, which makes Qt drop the 0 below. None is ever sent,
            // so only the client's own time limit ends the call.
            setDelayedReply(true);
            return 0;
        }
        if (refuses) {
            // The error takes the place of the normal reply, so the 0 below never reaches the
            // client as an id.
            sendErrorReply(
                QStringLiteral("org.freedesktop.Notifications.Error.Full"), QStringLiteral("too many banners"));
            return 0;
        }
        notified.push_back({app, replaces, summary, body, actions, hints, timeout});
        // The entry is already in the list, so the first banner gets 41 and the second 42. Refused
        // and hanging calls are not recorded and use up no id.
        return uint(notified.size()) + 40;
    }
    void CloseNotification(uint id)
    {
        closedIDs.push_back(id);
        // Reason 3 is the specification's code for a banner closed by a CloseNotification call.
        emit NotificationClosed(id, 3);
    }

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
};

namespace {

using ::testing::ElementsAre;

// Runs the thread's event loop until the condition holds or the time is up. Both the server's
// slots and the client's replies are delivered there, so a plain sleep would let neither proceed.
// The condition is tested once more at the end, so success in the last round still counts.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

class DbusNotificationsTest : public ::testing::Test {
protected:
    // One bus serves the whole suite, because QDBusConnection::sessionBus() connects once per
    // process and keeps that connection. If the daemon does not come up, address stays empty and
    // SetUp() skips each test.
    static void SetUpTestSuite()
    {
        bus = std::make_unique<testing::PrivateBus>(true);
        if (!bus->isUp())
            return;
        address = bus->address();
        // Before the first use of the session bus in this process.
        bus->exportAsSessionBus();
    }

    static void TearDownTestSuite()
    {
        // The server's connection is closed while the daemon still runs; resetting the bus first
        // would cut it off instead.
        QDBusConnection::disconnectFromBus(QStringLiteral("test-server"));
        bus.reset();
    }

    void SetUp() override
    {
        if (address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon";
    }

    void TearDown() override
    {
        // The server is a member of the test and dies with it, while its connection lives on for
        // the suite. Giving up the name and the object here lets a later test start with nobody
        // serving, whatever the order of tests.
        if (serving) {
            auto connection = QDBusConnection(QStringLiteral("test-server"));
            connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        }
    }

    void serve()
    {
        // Later tests get the same connection back by its name, since only the end of the suite
        // closes it.
        auto connection = QDBusConnection::connectToBus(address, QStringLiteral("test-server"));
        ASSERT_TRUE(connection.isConnected());
        // The object goes up before the name, so a client that sees the service finds something
        // behind it. Exporting the signals is what carries NotificationClosed onto the bus.
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));
        serving = true;
    }

    // Turns the callback into a return value. An empty optional means that no answer came in time,
    // which is different from an answer that holds an error.
    std::optional<Notifications::ServerAnswer> ask(DbusNotifications& notifications)
    {
        std::optional<Notifications::ServerAnswer> answer;
        notifications.askServer([&](Notifications::ServerAnswer a) { answer.emplace(std::move(a)); });
        waitFor([&] { return answer.has_value(); });
        return answer;
    }

    std::optional<Notifications::PostAnswer> post(DbusNotifications& notifications, const NotificationContent& content)
    {
        std::optional<Notifications::PostAnswer> answer;
        notifications.post(content, [&](Notifications::PostAnswer a) { answer.emplace(std::move(a)); });
        waitFor([&] { return answer.has_value(); });
        return answer;
    }

    static inline std::unique_ptr<testing::PrivateBus> bus;
    static inline QString address;
    TestServer server;
    bool serving = false;
};

TEST_F(DbusNotificationsTest, NobodyServingIsNoServerAndAPostFailsAtOnce)
{
    DbusNotifications notifications;
    auto answer = ask(notifications);
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->hasValue());
    EXPECT_EQ(answer->error().error, NotificationError::noServer);

    auto posted = post(notifications, {"Focus done", "Time for a break.", "timer"});
    ASSERT_TRUE(posted);
    ASSERT_FALSE(posted->hasValue());
    EXPECT_EQ(posted->error().error, NotificationError::noServer);
}

TEST_F(DbusNotificationsTest, TheServerTellsWhoItIsAndWhatItCan)
{
    serve();
    server.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    DbusNotifications notifications;
    auto answer = ask(notifications);
    ASSERT_TRUE(answer && answer->hasValue());
    EXPECT_EQ((*answer)->name, "test-server");
    EXPECT_EQ((*answer)->vendor, "quillet tests");
    EXPECT_TRUE((*answer)->has("body-markup"));
}

TEST_F(DbusNotificationsTest, ABannerIsSilentNewAndEscapedOnlyForAServerThatReadsMarkup)
{
    serve();
    for (const bool markup : {false, true}) {
        server.capabilities = markup ? QStringList {QStringLiteral("body"), QStringLiteral("body-markup")}
                                     : QStringList {QStringLiteral("body")};
        // A new backend for each pass, so nothing learnt about the server's capabilities in the
        // first can decide the escaping in the second.
        DbusNotifications notifications;
        auto posted = post(notifications, {"Focus done", "Tea & <b>biscuits</b> > work", "timer"});
        ASSERT_TRUE(posted && posted->hasValue()) << markup;
        const auto& call = server.notified.back();
        // The record runs on through both passes, so the expected ids are 41 and then 42.
        EXPECT_EQ(**posted, uint(server.notified.size()) + 40);
        EXPECT_EQ(call.app, QStringLiteral("Quillet"));
        // Zero asks for a new banner; any other value would name one to replace.
        EXPECT_EQ(call.replaces, 0u);
        EXPECT_EQ(call.summary, QStringLiteral("Focus done"));
        // Each of the text's own signs is escaped exactly once. Replacing "<" before "&" would
        // turn "&lt;" into "&amp;lt;", so the order of replacement matters.
        EXPECT_EQ(call.body,
            markup ? QStringLiteral("Tea &amp; &lt;b&gt;biscuits&lt;/b&gt; &gt; work")
                   : QStringLiteral("Tea & <b>biscuits</b> > work"));
        EXPECT_TRUE(call.actions.isEmpty());
        EXPECT_EQ(call.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
        // Minus one leaves the time on screen to the server.
        EXPECT_EQ(call.timeout, -1);
    }
}

TEST_F(DbusNotificationsTest, ClosingReachesTheServerAndItsSignalComesBack)
{
    serve();
    DbusNotifications notifications;
    std::vector<std::uint32_t> closed;
    notifications.onClosed = [&](std::uint32_t id) { closed.push_back(id); };
    auto posted = post(notifications, {"Break over", "Time to focus.", "timer"});
    ASSERT_TRUE(posted && posted->hasValue());
    // close() hands back no result here; the proof is the round trip, in which the server records
    // the id, emits its signal and onClosed receives the same id.
    notifications.close(**posted);
    ASSERT_TRUE(waitFor([&] { return !closed.empty(); }));
    EXPECT_THAT(server.closedIDs, ElementsAre(**posted));
    EXPECT_THAT(closed, ElementsAre(**posted));
}

TEST_F(DbusNotificationsTest, ARefusingServerGivesItsOwnWordsAndAHangingOneTimesOut)
{
    serve();
    server.refuses = true;
    // The limit of 300 ms ends the hanging call well within waitFor()'s 5000 ms, so the time-out
    // arrives as an answer. The same backend takes both posts, so a refusal must not keep it from
    // trying again.
    DbusNotifications notifications(QDBusConnection::sessionBus(), 300);
    auto refused = post(notifications, {"Focus done", "Time for a break.", "timer"});
    ASSERT_TRUE(refused && !refused->hasValue());
    EXPECT_EQ(refused->error().error, NotificationError::refused);
    EXPECT_EQ(refused->error().text(), "too many banners");

    server.refuses = false;
    server.hangs = true;
    auto hung = post(notifications, {"Focus done", "Time for a break.", "timer"});
    ASSERT_TRUE(hung && !hung->hasValue());
    EXPECT_EQ(hung->error().error, NotificationError::timedOut);
}

TEST_F(DbusNotificationsTest, TheCentrePostsAtTheDeadlineAndWithdrawsOverTheBus)
{
    serve();
    LogCapture log;
    DbusNotifications backend;
    // Time moves only through advance(), so the deadlines below take no real waiting.
    ManualSchedule schedule;
    SystemNotifications centre(backend, schedule.schedule());

    std::optional<NotificationAccess> access;
    centre.access([&](NotificationAccess a) { access = a; });
    ASSERT_TRUE(waitFor([&] { return access.has_value(); }));
    EXPECT_EQ(*access, NotificationAccess::allowed(true));

    // One banner withdrawn before its time never reaches the server.
    centre.add({"phase-end-A", {"Focus done", "Time for a break.", "timer"}}, Duration::seconds(10), {});
    // The clock later passes this banner's 10 seconds as well, so one left pending would show up
    // in the check at 19 seconds.
    centre.removePending("phase-end-A");
    // The one that replaces it is posted at its deadline.
    bool posted = false;
    centre.add({"phase-end-B", {"Focus done", "Time for a break.", "timer"}}, Duration::seconds(20),
        [&](const std::optional<NotificationFailure>& failure) { posted = !failure; });
    schedule.advance(Duration::seconds(19));
    // Gives a call sent too early the chance to reach the server before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.notified.empty());
    schedule.advance(Duration::seconds(1));
    ASSERT_TRUE(waitFor([&] { return posted; }));
    EXPECT_EQ(server.notified.size(), 1u);
    EXPECT_EQ(centre.deliveredCount(), 1u);

    // Banners already shown are closed when the timer starts over.
    centre.removeAllDelivered();
    ASSERT_TRUE(waitFor([&] { return server.closedIDs.size() == 1; }));
    EXPECT_EQ(server.closedIDs[0], 41u);

    server.refuses = true;
    // No delay is given, so the post goes out without another advance(). The server's refusal then
    // has to travel through the callback into the log.
    centre.add({"phase-end-C", {"Break over", "Time to focus.", "timer"}}, std::nullopt,
        SystemNotifications::reportAddFailure);
    ASSERT_TRUE(waitFor([&] { return log.contains("sound", "Notification not set up: too many banners"); }));
}

} // namespace
} // namespace quillet

#include "dbus_notifications_test.moc"
