#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/linux/portal_desktop_settings.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// The portal's Settings interface, answering from a table. It runs on its
// own thread so the program's blocking calls on the main thread get answers.
class PortalStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    void set(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        std::lock_guard lock(mutex_);
        // Namespace and key form one map key, as in
        // "org.gnome.desktop.interface/enable-animations"; setting it again replaces the value.
        values_[nameSpace + '/' + key] = value;
    }
    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        const auto found = values_.constFind(nameSpace + '/' + key);
        if (found == values_.constEnd()) {
            // Once an error reply has been sent, Qt ignores the slot's return value, so the empty
            // variant below never reaches the caller.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }

Q_SIGNALS:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    mutable std::mutex mutex_;
    QMap<QString, QVariant> values_;
    int reads_ = 0;
};

class PortalDesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isUp());
        service = bus.connect(QStringLiteral("portal-side"));
        ASSERT_TRUE(service.isConnected());
        // Has no parent, because an object with one cannot be moved to another thread; TearDown
        // deletes it.
        portal = new PortalStandIn;
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        // Qt D-Bus runs a slot on the thread its object lives in, so from here on Read is answered
        // by `thread`, whatever the main thread is doing.
        portal->moveToThread(&thread);
        thread.start();
        client = bus.connect(QStringLiteral("program-side"));
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp skipped or failed early; `portal` is then still null and
        // the thread was never started.
        if (!portal)
            return;
        service.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program-side"));
        thread.quit();
        thread.wait();
        delete portal;
    }
    void changeSetting(const QString& nameSpace, const QString& key, const QVariant& value)
    {
        // The table changes before the signal goes out, so a listener that reads again on hearing
        // it finds the new value.
        portal->set(nameSpace, key, value);
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // The signal wraps the value in one variant, whereas Read's answer has two.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(service.send(signal));
    }

    testing::PrivateBus bus;
    // QDBusConnection has no default constructor; SetUp replaces both of these.
    QDBusConnection service {QString()};
    QDBusConnection client {QString()};
    QThread thread;
    PortalStandIn* portal = nullptr;
    // A path in the throwaway home that no test here writes, which keeps a real kdeglobals out of
    // the results.
    const QString noKdeFile = QString::fromStdString((testing::throwawayHome() / "no-kdeglobals").string());
};

TEST_F(PortalDesktopSettingsTest, ReadsTheGnomeKeysThroughThePortal)
{
    struct Case {
        QVariant animations;
        QVariant highContrast;
        QVariant contrast;
        DisplayOptions expected;
    };
    // Animations switched off set the first option. Either high contrast or a contrast of 1 sets
    // the third. Values of the wrong type count as not given and leave the defaults.
    const Case cases[] = {
        {true, false, 0u, {}},
        {false, false, 0u, {true, false, false, false}},
        {true, true, 0u, {false, false, true, false}},
        {true, false, 1u, {false, false, true, false}},
        {QString("nonsense"), QString("nonsense"), 0u, {}},
    };
    for (const Case& c : cases) {
        // All three keys are set in each round, so nothing carries over from the case before.
        portal->set("org.gnome.desktop.interface", "enable-animations", c.animations);
        portal->set("org.gnome.desktop.a11y.interface", "high-contrast", c.highContrast);
        portal->set("org.freedesktop.appearance", "contrast", c.contrast);
        PortalDesktopSettings settings(client, noKdeFile);
        EXPECT_TRUE(settings.hasPortal());
        EXPECT_EQ(settings.read(), c.expected) << c.expected.description();
    }
}

TEST_F(PortalDesktopSettingsTest, KeysThePortalLacksKeepTheirDefaults)
{
    // Only KDE's factor is known, as on a KDE desktop.
    portal->set("org.kde.kdeglobals.KDE", "AnimationDurationFactor", 0.0);
    PortalDesktopSettings settings(client, noKdeFile);
    EXPECT_TRUE(settings.hasPortal());
    EXPECT_EQ(settings.read(), (DisplayOptions {true, false, false, false}));
}

TEST_F(PortalDesktopSettingsTest, ForwardsChangesOfOurSettingsOnly)
{
    // Starts out as true, so the false sent last is a real change that the final read must show.
    portal->set("org.gnome.desktop.interface", "enable-animations", true);
    PortalDesktopSettings settings(client, noKdeFile);
    int changes = 0;
    settings.setOnChange([&] { ++changes; });

    changeSetting("org.gnome.desktop.interface", "color-scheme", QString("prefer-dark"));
    changeSetting("org.example.other", "thing", 1);
    changeSetting("org.gnome.desktop.interface", "enable-animations", false);
    // Signals arrive in order: once the last is in, the other namespace's
    // would have been too. color-scheme shares our namespace; the owner
    // re-reads and finds nothing new.
    ASSERT_TRUE(becomes([&] { return changes >= 2; }));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(settings.read().reduceMotion);
}

TEST(PortalDesktopSettingsWithoutPortal, FallsBackToKdeglobalsAndWatchesIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    testing::PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    const QString file = QString::fromStdString((testing::throwawayHome() / "kdeglobals").string());
    const auto write = [&](const char* text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The 0 under [General] is a decoy: a reader that ignored groups could report reduced motion.
    // The 0.5 under [KDE] only shortens animations, so it does not count as reduced.
    write("[General]\nAnimationDurationFactor=0\n[KDE]\nAnimationDurationFactor=0.5\n");

    PortalDesktopSettings settings(bus.connect(QStringLiteral("lonely")), file);
    EXPECT_FALSE(settings.hasPortal());
    EXPECT_FALSE(settings.read().reduceMotion) << "only the [KDE] group counts";
    int changes = 0;
    settings.setOnChange([&] { ++changes; });
    write("[KDE]\nAnimationDurationFactor=0\n");
    // Truncating and writing may be noticed separately, so the test asks for at least one change
    // and not for exactly one.
    EXPECT_TRUE(becomes([&] { return changes > 0; }));
    EXPECT_TRUE(settings.read().reduceMotion);
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
}

} // namespace
} // namespace quillet

#include "portal_desktop_settings_test.moc"
