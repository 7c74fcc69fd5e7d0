// The desktop's accessibility settings on Linux. In order:
// 1. xdg-desktop-portal's Settings interface on the session bus (GNOME's
//    "enable-animations" and "high-contrast", the freedesktop "contrast",
//    KDE's "AnimationDurationFactor"), following its SettingChanged signal;
// 2. without a portal, GSettings, but only for schemas that are installed
//    (GSettings aborts the process on a missing schema), and KDE's
//    kdeglobals file.
// Reduce transparency and differentiate without colour have no desktop
// setting on Linux and stay false.
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <optional>

#include "platform/desktop_settings.h"

class QFileSystemWatcher;

namespace quillet {

class PortalDesktopSettings final : public QObject, public DesktopSettings {
    Q_OBJECT

public:
    // Calls block the main thread, so waits are short; the first one may
    // have to start the portal.
    static constexpr int kCallTimeoutMs = 500;
    static constexpr int kFirstCallTimeoutMs = 1500;

    // `kdeglobals`: the KDE settings file; empty means the user's own.
    explicit PortalDesktopSettings(QDBusConnection bus = QDBusConnection::sessionBus(), QString kdeglobals = {},
        QObject* parent = nullptr);
    ~PortalDesktopSettings() override;

    DisplayOptions read() override;
    void setOnChange(std::function<void()> onChange) override;

    bool hasPortal() const { return portal_; }

private Q_SLOTS:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    enum class Answer { value, missing, noPortal };
    struct Reading {
        Answer answer = Answer::noPortal;
        QVariant value;
    };
    Reading readPortal(const QString& nameSpace, const QString& key, int timeoutMs = kCallTimeoutMs);
    DisplayOptions readPortalOptions();
    DisplayOptions readWithoutPortal();
    std::optional<bool> gsettingsBool(const char* schema, const char* key);
    std::optional<bool> kdeReducesMotion() const;
    void notify();
    void watchWithoutPortal();

    QDBusConnection bus_;
    QString kdeglobals_;
    bool portal_ = false;
    std::function<void()> onChange_;
    QFileSystemWatcher* fileWatch_ = nullptr;
    struct GSettingsWatch;
    std::unique_ptr<GSettingsWatch> gsettings_;
};

} // namespace quillet
