#include "platform/linux/dbus_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include "platform/log.h"

namespace quillet {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

} // namespace

void DbusNotifications::requestPermission(std::function<void(Expected<NotificationPermission, NotificationError>)> done)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(unexpected(NotificationError::noService));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("GetCapabilities"))));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            done(unexpected(NotificationError::noService));
            return;
        }
        done(NotificationPermission {true, reply.value().contains(QStringLiteral("sound"))});
    });
}

void DbusNotifications::schedule(const NotificationRequest& request)
{
    qCDebug(Log::app()).noquote() << QStringLiteral("Planned notifications are not available yet: %1").arg(QString::fromStdString(request.id));
}

void DbusNotifications::cancelPending(const std::vector<std::string>&)
{
    // Nothing is planned with the service, so nothing is left to cancel.
}

void DbusNotifications::removeAllPending() {}

void DbusNotifications::removeAllDelivered()
{
    auto bus = QDBusConnection::sessionBus();
    for (std::uint32_t id : shown_) {
        auto message = call(QStringLiteral("CloseNotification"));
        message << id;
        bus.send(message);
    }
    shown_.clear();
}

} // namespace quillet
