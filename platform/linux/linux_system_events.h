// System events on Linux: sleep and wake from logind's PrepareForSleep on the
// system bus, wall-clock changes from a cancel-on-set timerfd, and screens
// asleep from the X screensaver extension when there is an X display. Our
// logind session's Active and LockedHint and its Lock/Unlock, and the
// session bus's org.freedesktop.ScreenSaver ActiveChanged, tell of user
// switches and of lockers.
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

#include "platform/system_events.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace quillet {

class LinuxSystemEvents final : public QObject, public SystemEvents {
    Q_OBJECT
public:
    // The bus that carries logind's signals; tests pass a private one.
    explicit LinuxSystemEvents(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    // With the session bus that carries the screen saver's ActiveChanged.
    LinuxSystemEvents(QDBusConnection bus, QDBusConnection sessionBus, QObject* parent = nullptr);
    ~LinuxSystemEvents() override;

    void start() override;

    bool isFollowingSleep() const { return followingSleep_; }
    // Whether logind holds off sleep until we have noted it.
    bool holdsSleepDelay() const { return sleepDelay_.isValid(); }
    bool isWatchingClock() const { return clockFd_ >= 0; }
    bool isWatchingScreens() const { return xcb_ != nullptr; }
    // Our logind session's object path once found; empty before.
    const QString& sessionPath() const { return sessionPath_; }

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void sessionLock();
    void sessionUnlock();
    void screenSaverActiveChanged(bool active);

private:
    void startSleepWatch();
    void takeSleepDelay();
    void startSessionWatch();
    void followSession(const QString& path);
    void setLocked(bool locked);
    void startClockWatch();
    bool armClockWatch();
    void readClockWatch();
    void startScreenWatch();
    void readScreenEvents();

    QDBusConnection bus_;
    bool started_ = false;
    bool followingSleep_ = false;
    QDBusUnixFileDescriptor sleepDelay_;
    bool askingForDelay_ = false;

    QDBusConnection sessionBus_;
    QString sessionPath_;
    bool followingScreenSaver_ = false;
    bool sessionActive_ = true;
    bool sessionLocked_ = false;

    int clockFd_ = -1;
    std::unique_ptr<QSocketNotifier> clockNotifier_;

    xcb_connection_t* xcb_ = nullptr;
    std::uint8_t screensaverEventBase_ = 0;
    bool screensAsleep_ = false;
    std::unique_ptr<QSocketNotifier> xcbNotifier_;
};

} // namespace quillet
