// Power on Linux over the system bus: power-profiles-daemon's ActiveProfile
// ("power-saver" is Low Power Mode; the daemon answers under its newer name
// org.freedesktop.UPower.PowerProfiles or its older net.hadess.PowerProfiles)
// and UPower's OnBattery. Both are read once and then kept up to date from
// their PropertiesChanged signals, so a read never blocks. A change of either
// is passed on to its listener. Without a system bus both answer none, and
// the caller reads /sys.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "platform/power_sources.h"

namespace quillet {

class DbusPowerSources final : public QObject, public PowerSources {
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 500;

    explicit DbusPowerSources(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~DbusPowerSources() override;

    std::optional<bool> lowPowerMode() override { return lowPowerMode_; }
    std::optional<bool> onBattery() override { return onBattery_; }
    void setOnPowerStateChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }
    void setOnPowerSourceChange(std::function<void()> onChange) override { onSourceChange_ = std::move(onChange); }

    bool hasBus() const { return bus_.isConnected(); }

private Q_SLOTS:
    void profilesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void legacyProfilesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void upowerChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    std::optional<QVariant> get(const QString& service, const QString& path, const QString& interface,
        const QString& property) const;
    // From the newer service when it answers, else the older one.
    std::optional<bool> readProfile() const;
    void takeProfile(const QVariantMap& changed, const QStringList& invalidated);
    static std::optional<bool> profileIsPowerSaver(const QVariant& value);
    static std::optional<bool> boolOf(const QVariant& value);

    QDBusConnection bus_;
    std::optional<bool> lowPowerMode_;
    std::optional<bool> onBattery_;
    std::function<void()> onChange_;
    std::function<void()> onSourceChange_;
};

} // namespace quillet
