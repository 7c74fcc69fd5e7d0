/*
 * Sends D-Bus calls to the desktop's notification server and turns the replies into answers for
 * callbacks. Each call gets a watcher that is a child of this object, and its finished signal runs
 * the handler from the event loop, so no method here waits for a reply. The markup flag is shared
 * state: askServer sets it when both of its questions succeed, post asks for it while it is unset,
 * and notify reads it to decide whether to escape the body. Destroying the object destroys the
 * watchers, and callbacks still waiting are then dropped.
 */
#include "platform/linux/dbus_notifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace quillet {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The service name is also the interface name, so it is passed twice.
QDBusMessage method(const QString& name) { return QDBusMessage::createMethodCall(kService, kPath, kService, name); }

std::vector<std::string> toStrings(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(list.size()));
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

DbusNotifications::DbusNotifications(QDBusConnection bus, int timeoutMs, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , timeoutMs_(timeoutMs)
{
    if (bus_.isConnected())
        bus_.connect(
            kService, kPath, kService, QStringLiteral("NotificationClosed"), this, SLOT(serverClosed(uint, uint)));
}

// Sorts Qt's error types into four kinds and keeps the error's text. A type not listed, such as
// UnknownMethod or InvalidSignature, counts as refused.
NotificationFailure DbusNotifications::failure(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface: return {NotificationError::noServer, error.message().toStdString()};
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut: return {NotificationError::timedOut, error.message().toStdString()};
    case QDBusError::Disconnected: return {NotificationError::noBus, error.message().toStdString()};
    default: return {NotificationError::refused, error.message().toStdString()};
    }
}

void DbusNotifications::askServer(std::function<void(ServerAnswer)> done)
{
    if (!bus_.isConnected()) {
        // Queued, so that done runs after this method has returned, just as it does when there is
        // a bus. With this as context, the call is dropped if the object dies first.
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done)] {
                done(unexpected(NotificationFailure {NotificationError::noBus, {}}));
            },
            Qt::QueuedConnection);
        return;
    }
    // Both questions go out together; the answer waits for the two replies.
    struct Pending {
        std::function<void(ServerAnswer)> done;
        std::optional<NotificationServer> server;
        std::optional<NotificationFailure> failed;
        int left = 2;
    };
    // Shared because both reply handlers outlive this method and may run in either order.
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // Must be filled before any reply: each handler writes its own fields through the optional
    // without knowing whether the other has run.
    pending->server.emplace();
    auto finish = [this, pending] {
        // The first reply takes left from 2 to 1 and returns here; the second takes it to 0 and
        // reports.
        if (--pending->left > 0)
            return;
        // One failed question fails the whole answer, and bodyMarkup_ then keeps its earlier
        // value.
        if (pending->failed) {
            pending->done(unexpected(*pending->failed));
            return;
        }
        bodyMarkup_ = pending->server->has("body-markup");
        pending->done(*pending->server);
    };

    auto* info
        = new QDBusPendingCallWatcher(bus_.asyncCall(method(QStringLiteral("GetServerInformation")), timeoutMs_), this);
    connect(info, &QDBusPendingCallWatcher::finished, this, [pending, finish](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // The server has to send four strings, or the reply turns into an error; the fourth is not
        // kept.
        QDBusPendingReply<QString, QString, QString, QString> reply = *w;
        if (reply.isError()) {
            // When both questions fail, the failure that arrives first is the one reported.
            if (!pending->failed)
                pending->failed = failure(reply.error());
        } else {
            pending->server->name = reply.argumentAt<0>().toStdString();
            pending->server->vendor = reply.argumentAt<1>().toStdString();
            pending->server->version = reply.argumentAt<2>().toStdString();
        }
        finish();
    });
    auto* caps
        = new QDBusPendingCallWatcher(bus_.asyncCall(method(QStringLiteral("GetCapabilities")), timeoutMs_), this);
    connect(caps, &QDBusPendingCallWatcher::finished, this, [pending, finish](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            if (!pending->failed)
                pending->failed = failure(reply.error());
        } else {
            pending->server->capabilities = toStrings(reply.value());
        }
        finish();
    });
}

void DbusNotifications::post(const NotificationContent& content, std::function<void(PostAnswer)> done)
{
    if (!bus_.isConnected()) {
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done)] {
                done(unexpected(NotificationFailure {NotificationError::noBus, {}}));
            },
            Qt::QueuedConnection);
        return;
    }
    // Tests whether the server's answer is known, not what it was: a known false also goes
    // straight to notify.
    if (bodyMarkup_) {
        notify(content, std::move(done));
        return;
    }
    // The body's form depends on the server: learn it first.
    auto* caps
        = new QDBusPendingCallWatcher(bus_.asyncCall(method(QStringLiteral("GetCapabilities")), timeoutMs_), this);
    // content is captured by copy because the caller's object may be gone when the reply comes;
    // mutable lets done be moved out of the capture.
    connect(caps, &QDBusPendingCallWatcher::finished, this,
        [this, content, done = std::move(done)](QDBusPendingCallWatcher* w) mutable {
            w->deleteLater();
            QDBusPendingReply<QStringList> reply = *w;
            // bodyMarkup_ stays unset here, so this body goes out unescaped and the next post asks
            // again.
            if (reply.isError()) {
                // Notify gives the failure its own words.
                notify(content, std::move(done));
                return;
            }
            bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
            notify(content, std::move(done));
        });
}

void DbusNotifications::notify(const NotificationContent& content, std::function<void(PostAnswer)> done)
{
    const QString body = QString::fromStdString(content.body);
    QVariantMap hints;
    // The program plays its own chime; the banner stays silent.
    hints.insert(QStringLiteral("suppress-sound"), true);
    // The notification specification makes urgency a byte, so an int would have the wrong D-Bus
    // type; 1 is normal urgency.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    QDBusMessage message = method(QStringLiteral("Notify"));
    // Order and types must match the signature of Notify, hence the casts. The 0 replaces no
    // earlier banner, and -1 leaves the display time to the server.
    message << QStringLiteral("Quillet") << uint(0) << QString() << QString::fromStdString(content.title)
            << (bodyMarkup_.value_or(false) ? escapeMarkup(body) : body) << QStringList() << hints << int(-1);
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            done(unexpected(failure(reply.error())));
        else
            done(std::uint32_t(reply.value()));
    });
}

void DbusNotifications::close(std::uint32_t id)
{
    if (!bus_.isConnected())
        return;
    QDBusMessage message = method(QStringLiteral("CloseNotification"));
    message << uint(id);
    // The answer does not matter: a banner already gone is gone.
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_), this);
    connect(call, &QDBusPendingCallWatcher::finished, call, &QObject::deleteLater);
}

// The id is passed on unchecked, so the listener has to recognise its own banners.
void DbusNotifications::serverClosed(uint id, uint)
{
    if (onClosed)
        onClosed(std::uint32_t(id));
}

QString DbusNotifications::escapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // A single pass, so the ampersands it adds are not escaped again: R&D becomes R&amp;D and
    // stays that way.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

} // namespace quillet
