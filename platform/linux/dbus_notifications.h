// Banners through the desktop's notification server on the session bus
// (org.freedesktop.Notifications). Every call is asynchronous with a short
// time-out, so a stuck server never holds up the main thread.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

#include "platform/notifications.h"

class QDBusError;

namespace quillet {

class DbusNotifications final : public QObject, public Notifications {
    Q_OBJECT

public:
    // How long a call may wait for the server, in milliseconds.
    static constexpr int kCallTimeoutMs = 3000;

    explicit DbusNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), int timeoutMs = kCallTimeoutMs,
        QObject* parent = nullptr);

    void askServer(std::function<void(ServerAnswer)> done) override;
    void post(const NotificationContent& content, std::function<void(PostAnswer)> done) override;
    void close(std::uint32_t id) override;

    // Escapes the characters that body markup would read.
    static QString escapeMarkup(const QString& text);

private Q_SLOTS:
    void serverClosed(uint id, uint reason);

private:
    void notify(const NotificationContent& content, std::function<void(PostAnswer)> done);
    static NotificationFailure failure(const QDBusError& error);

    QDBusConnection bus_;
    int timeoutMs_;
    // Whether the server reads markup in bodies; learnt from its capabilities.
    std::optional<bool> bodyMarkup_;
};

} // namespace quillet
