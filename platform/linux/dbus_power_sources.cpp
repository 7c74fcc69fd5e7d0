/*
 * Keeps two optional booleans, low power mode and running on battery, in step with properties on
 * the system bus. The constructor subscribes to the change signals and then fills both values with
 * blocking reads; from then on the slots update them. Both profile slots lead to takeProfile, so
 * the two service names share one value and one listener. A value is none when nothing answered or
 * the answer had an unexpected type, which callers must tell apart from false.
 */
#include "platform/linux/dbus_power_sources.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/log.h"

namespace quillet {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kProfilesService = QStringLiteral("org.freedesktop.UPower.PowerProfiles");
const QString kProfilesPath = QStringLiteral("/org/freedesktop/UPower/PowerProfiles");
const QString kLegacyProfilesService = QStringLiteral("net.hadess.PowerProfiles");
const QString kLegacyProfilesPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString kActiveProfile = QStringLiteral("ActiveProfile");
const QString kUPowerService = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kOnBattery = QStringLiteral("OnBattery");

// A property value arrives wrapped in a QDBusVariant, possibly more than once, so this peels until
// another type appears. Values that are not wrapped pass through unchanged.
QVariant unwrap(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DbusPowerSources::DbusPowerSources(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
{
    if (!bus_.isConnected()) {
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("No system bus: Low Power Mode and the power source are read from /sys");
        return;
    }
    // Subscribe first, so a change between the read and the subscription is not lost.
    bus_.connect(kProfilesService, kProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(profilesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(kLegacyProfilesService, kLegacyProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(legacyProfilesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(kUPowerService, kUPowerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(upowerChanged(QString, QVariantMap, QStringList)));
    // These reads block, each for at most kCallTimeoutMs. With neither profile name answering,
    // readProfile alone can take twice 500 ms.
    lowPowerMode_ = readProfile();
    if (const auto battery = get(kUPowerService, kUPowerPath, kUPowerService, kOnBattery))
        onBattery_ = boolOf(*battery);
}

DbusPowerSources::~DbusPowerSources()
{
    if (!bus_.isConnected())
        return;
    // Qt finds the subscription to remove by its arguments, so these must stay the same as in the
    // constructor's connect calls.
    bus_.disconnect(kProfilesService, kProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(profilesChanged(QString, QVariantMap, QStringList)));
    bus_.disconnect(kLegacyProfilesService, kLegacyProfilesPath, kProperties, QStringLiteral("PropertiesChanged"),
        this, SLOT(legacyProfilesChanged(QString, QVariantMap, QStringList)));
    bus_.disconnect(kUPowerService, kUPowerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(upowerChanged(QString, QVariantMap, QStringList)));
}

// Blocks until the reply or the time-out. An error, a time-out and a reply without arguments all
// give none, so the caller cannot tell them apart.
std::optional<QVariant> DbusPowerSources::get(
    const QString& service, const QString& path, const QString& interface, const QString& property) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Get"));
    call << interface << property;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrap(reply.arguments().constFirst());
}

// The string "power-saver" gives true and any other string, such as "balanced", gives false. A
// value that is not a string gives none.
std::optional<bool> DbusPowerSources::profileIsPowerSaver(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return value.toString() == QStringLiteral("power-saver");
}

// Checks the type first because toBool would also convert numbers and strings, making an odd reply
// look like a real answer.
std::optional<bool> DbusPowerSources::boolOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

std::optional<bool> DbusPowerSources::readProfile() const
{
    // Any answer from the newer name ends the search, even one of the wrong type, which gives
    // none. The older name is asked only when get returns nothing.
    if (const auto profile = get(kProfilesService, kProfilesPath, kProfilesService, kActiveProfile))
        return profileIsPowerSaver(*profile);
    if (const auto profile = get(kLegacyProfilesService, kLegacyProfilesPath, kLegacyProfilesService, kActiveProfile))
        return profileIsPowerSaver(*profile);
    return std::nullopt;
}

void DbusPowerSources::profilesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    // PropertiesChanged names the interface it speaks for, and one object can have several, so
    // signals for the others are skipped.
    if (interface == kProfilesService)
        takeProfile(changed, invalidated);
}

void DbusPowerSources::legacyProfilesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface == kLegacyProfilesService)
        takeProfile(changed, invalidated);
}

void DbusPowerSources::takeProfile(const QVariantMap& changed, const QStringList& invalidated)
{
    std::optional<bool> now = lowPowerMode_;
    // A signal either carries the new value or merely lists the property as invalidated. The
    // second case needs a fresh read, which blocks; a signal about other properties ends without
    // calling the listener.
    if (const auto found = changed.constFind(kActiveProfile); found != changed.constEnd())
        now = profileIsPowerSaver(unwrap(*found));
    else if (invalidated.contains(kActiveProfile))
        now = readProfile();
    else
        return;
    // Stored before the listener runs, so a listener that calls lowPowerMode sees the new value.
    // It is called even when the value is the same as before.
    lowPowerMode_ = now;
    if (onChange_)
        onChange_();
}

void DbusPowerSources::upowerChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != kUPowerService)
        return;
    std::optional<bool> now = onBattery_;
    if (const auto found = changed.constFind(kOnBattery); found != changed.constEnd())
        now = boolOf(unwrap(*found));
    else if (invalidated.contains(kOnBattery)) {
        const auto value = get(kUPowerService, kUPowerPath, kUPowerService, kOnBattery);
        // A failed read clears the value to none instead of keeping the old one, which the signal
        // has just declared out of date.
        now = value ? boolOf(*value) : std::nullopt;
    } else
        return;
    onBattery_ = now;
    if (onSourceChange_)
        onSourceChange_();
}

} // namespace quillet
