#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <functional>
#include <mutex>

#include "effects/power_monitor.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/recording_signposter.h"
#include "platform/linux/dbus_power_sources.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

using testing::becomes;

// power-profiles-daemon's one property we read.
class ProfilesStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
    // Called on the worker thread when a read comes in over the bus, while set() runs on the
    // test's thread. A QString cannot be read and assigned at the same time, hence the lock in
    // both.
    QString activeProfile() const
    {
        std::lock_guard lock(mutex_);
        return profile_;
    }
    void set(const QString& profile)
    {
        std::lock_guard lock(mutex_);
        profile_ = profile;
    }

private:
    mutable std::mutex mutex_;
    // Not "power-saver", so a test that sets nothing begins with Low Power Mode off.
    QString profile_ = QStringLiteral("balanced");
};

// Its newer name, on newer daemons.
class NewProfilesStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
    // A constant, so unlike the class above it needs no lock.
    QString activeProfile() const { return QStringLiteral("power-saver"); }
};

class UPowerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)

public:
    bool onBattery() const { return onBattery_; }
    void set(bool on) { onBattery_ = on; }

private:
    // Written by the test and read on the worker thread; for a single bool an atomic is enough.
    std::atomic<bool> onBattery_ {false};
};

// Starts the bus, two connections and the worker thread, but puts no service on the bus. Each test
// chooses with startServices(), or its own registration, what can be found there.
class DbusPowerSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(bus.isUp());
        // An empty folder in place of the machine's own files, so the computer running the test
        // cannot influence heat or battery readings.
        std::filesystem::create_directories(emptyMachine);
        // The signposter is global to the process, so TearDown() takes it out again for the tests
        // that follow.
        Log::setSignposter(signposts);
        service = bus.connect(QStringLiteral("power-side"));
        ASSERT_TRUE(service.isConnected());
        // A connection apart from the service's, so reads and signals really pass through the
        // daemon.
        client = bus.connect(QStringLiteral("program-side"));
        // The services answer from their own thread, as the program's reads block.
        profiles.moveToThread(&thread);
        newerProfiles.moveToThread(&thread);
        upower.moveToThread(&thread);
        thread.start();
    }
    void TearDown() override
    {
        Log::setSignposter(nullptr);
        // TearDown() also runs after a skipped SetUp(). Then the connection is still the
        // placeholder and the thread was never started, so nothing below applies.
        if (!service.isConnected())
            return;
        // The objects leave the bus first, so no new call can reach them while the connections and
        // then the thread are shut down.
        service.unregisterObject(QStringLiteral("/net/hadess/PowerProfiles"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/UPower/PowerProfiles"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/UPower"));
        QDBusConnection::disconnectFromBus(QStringLiteral("power-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program-side"));
        thread.quit();
        // quit() only asks the event loop to end. A QThread destroyed while still running aborts
        // the program, so the end has to be waited for.
        thread.wait();
    }
    // Objects go up before the names, so whoever sees a service can read its properties at once.
    // The newer profile name is left out, as one test registers it alone.
    void startServices()
    {
        ASSERT_TRUE(service.registerObject(
            QStringLiteral("/net/hadess/PowerProfiles"), &profiles, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerObject(
            QStringLiteral("/org/freedesktop/UPower"), &upower, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("net.hadess.PowerProfiles")));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.UPower")));
    }
    // Qt does not announce changes of exported properties by itself, so the standard signal is
    // built here. A property is either in changed with its new value or in invalidated by name
    // alone.
    void propertiesChanged(const QString& path, const QString& interface, const QVariantMap& changed,
        const QStringList& invalidated = {})
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        signal << interface << changed << invalidated;
        ASSERT_TRUE(service.send(signal));
    }
    void switchProfile(const QString& profile, bool invalidateOnly = false)
    {
        profiles.set(profile);
        if (invalidateOnly)
            propertiesChanged(QStringLiteral("/net/hadess/PowerProfiles"), QStringLiteral("net.hadess.PowerProfiles"),
                {}, {QStringLiteral("ActiveProfile")});
        else
            propertiesChanged(QStringLiteral("/net/hadess/PowerProfiles"), QStringLiteral("net.hadess.PowerProfiles"),
                {{QStringLiteral("ActiveProfile"), profile}});
    }
    // The monitor shares ownership of the sources, so a test may pass its pointer and still
    // question the sources itself.
    std::unique_ptr<PowerMonitor> monitor(std::shared_ptr<DbusPowerSources> sources)
    {
        return std::make_unique<PowerMonitor>(PowerMonitor::Readers {std::move(sources), MachineFiles(emptyMachine), {}});
    }
    std::vector<QString> changeLines() const
    {
        std::vector<QString> found;
        // Other lines logged under "effects" are passed over, so the exact comparisons in the
        // tests concern changes only.
        for (const QString& line : capture.messages(QStringLiteral("effects")))
            if (line.startsWith(QStringLiteral("power state changed")) || line.startsWith(QStringLiteral("heat state"))
                || line.startsWith(QStringLiteral("power source changed")))
                found.push_back(line);
        return found;
    }
    std::size_t changeMarks() const
    {
        std::size_t count = 0;
        // The comparison adds 1 for a mark of that name and 0 for any other.
        for (const auto& mark : signposts->marks())
            count += mark.name == "Power conditions changed";
        return count;
    }

    testing::PrivateBus bus {true};
    QDBusConnection service {QString()};
    QDBusConnection client {QString()};
    QThread thread;
    ProfilesStandIn profiles;
    NewProfilesStandIn newerProfiles;
    UPowerStandIn upower;
    std::filesystem::path emptyMachine = testing::throwawayHome() / "no-machine";
    std::shared_ptr<RecordingSignposter> signposts = std::make_shared<RecordingSignposter>();
    LogCapture capture;
};

TEST_F(DbusPowerSourcesTest, ReadsTheProfileAndTheBatteryAtStart)
{
    startServices();
    // Set before the sources exist and checked without any wait: the constructor itself must have
    // done the reading.
    profiles.set(QStringLiteral("power-saver"));
    upower.set(true);
    auto sources = std::make_shared<DbusPowerSources>(client);
    EXPECT_EQ(sources->lowPowerMode(), true);
    EXPECT_EQ(sources->onBattery(), true);
    // The fields are heat, Low Power Mode and battery; heat is nominal, as the empty folder
    // reports nothing else.
    EXPECT_EQ(monitor(sources)->lastConditions(), (PowerConditions {HeatState::nominal, true, true}));
}

TEST_F(DbusPowerSourcesTest, AProfileChangeIsOnePowerStateChange)
{
    startServices();
    auto sources = std::make_shared<DbusPowerSources>(client);
    auto power = monitor(sources);
    int changes = 0;
    QObject::connect(power.get(), &PowerMonitor::changed, [&] { ++changes; });

    switchProfile(QStringLiteral("power-saver"));
    // Lets the first change land before more is sent, so the repeat below meets a state that is
    // already "power-saver".
    ASSERT_TRUE(becomes([&] { return changes > 0; }));
    // The same value again, a performance profile, then back: each a signal of its own.
    switchProfile(QStringLiteral("power-saver"));
    // Sent by name only, so the new profile has to be read back from the service.
    switchProfile(QStringLiteral("performance"), true);
    ASSERT_TRUE(becomes([&] { return changes > 1; }));
    // Four steps of state, balanced, power-saver, power-saver, performance, give two changes.
    // Signals from one sender arrive in order, so the repeat was handled before the last one and
    // added nothing.
    EXPECT_EQ(changes, 2);
    const std::vector<QString> expected {
        QStringLiteral("power state changed: heat nominal, Low Power Mode off, on AC power -> heat nominal, Low "
                       "Power Mode on, on AC power"),
        QStringLiteral("power state changed: heat nominal, Low Power Mode on, on AC power -> heat nominal, Low "
                       "Power Mode off, on AC power"),
    };
    // "performance" ends up as Low Power Mode off, the same as "balanced" at the start.
    EXPECT_EQ(changeLines(), expected);
    EXPECT_EQ(changeMarks(), 2u);
}

TEST_F(DbusPowerSourcesTest, AnUnplugIsOnePowerSourceChange)
{
    startServices();
    auto sources = std::make_shared<DbusPowerSources>(client);
    auto power = monitor(sources);
    upower.set(true);
    propertiesChanged(QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"),
        {{QStringLiteral("OnBattery"), true}});
    // Waits for the log line, as the line and the mark are what the test counts.
    ASSERT_TRUE(becomes([&] { return !changeLines().empty(); }));
    EXPECT_EQ(power->lastConditions().onBattery, true);
    EXPECT_EQ(changeLines(),
        std::vector<QString> {QStringLiteral("power source changed: heat nominal, Low Power Mode off, on AC power -> "
                                             "heat nominal, Low Power Mode off, on battery")});
    EXPECT_EQ(changeMarks(), 1u);

    // Another UPower property leaves the source alone.
    propertiesChanged(QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"),
        {{QStringLiteral("LidIsClosed"), true}});
    // The way back to AC is announced by name only, so this value must be in place before the
    // signal goes out.
    upower.set(false);
    propertiesChanged(QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"), {},
        {QStringLiteral("OnBattery")});
    ASSERT_TRUE(becomes([&] { return changeLines().size() > 1; }));
    // Three signals but two lines: one for the unplug and one for the return to AC.
    EXPECT_EQ(changeLines().size(), 2u);
    EXPECT_EQ(power->lastConditions().onBattery, false);
}

TEST_F(DbusPowerSourcesTest, TheProfileServiceIsAlsoFoundUnderItsNewerName)
{
    // Only the newer name is on this bus, so the answer cannot have come from the older service,
    // which would say "balanced".
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/UPower/PowerProfiles"), &newerProfiles,
        QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.UPower.PowerProfiles")));
    auto sources = std::make_shared<DbusPowerSources>(client);
    EXPECT_EQ(sources->lowPowerMode(), true);
}

TEST_F(DbusPowerSourcesTest, WithoutTheServicesNothingIsKnown)
{
    // The bus works but no service owns the names. The sources then report no value rather than
    // false, and the monitor settles on its standard conditions.
    auto sources = std::make_shared<DbusPowerSources>(client);
    EXPECT_TRUE(sources->hasBus());
    EXPECT_EQ(sources->lowPowerMode(), std::nullopt);
    EXPECT_EQ(sources->onBattery(), std::nullopt);
    EXPECT_EQ(monitor(sources)->lastConditions(), PowerConditions::standard());
}

// Uses no fixture, as it needs no daemon, and so also runs where dbus-daemon is not installed.
TEST(DbusPowerSourcesWithoutBus, SaysSoOnceAndKnowsNothing)
{
    // Created before the sources, so that a line logged by their constructor is caught as well.
    LogCapture capture;
    DbusPowerSources sources(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(sources.hasBus());
    EXPECT_EQ(sources.lowPowerMode(), std::nullopt);
    EXPECT_EQ(sources.onBattery(), std::nullopt);
    // Comparing the whole list shows that the two reads above added no second line.
    EXPECT_EQ(capture.messages(QStringLiteral("effects")),
        std::vector<QString> {QStringLiteral("No system bus: Low Power Mode and the power source are read from /sys")});
}

} // namespace
} // namespace quillet

#include "dbus_power_sources_test.moc"
