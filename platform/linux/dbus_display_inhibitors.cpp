/*
 * Asks three D-Bus services whether something holds the display awake and caches one yes or no for
 * each. A round starts in reread(), which sends the calls without waiting; each reply stores its
 * answer and ends in finished(), which closes the round when pending_ falls to 0. Change signals
 * from logind and the session ask for a new round, while the power manager's signal sets its
 * answer directly. Requests made during a round are folded into one more round after it.
 */
#include "platform/linux/dbus_display_inhibitors.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace quillet {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.gnome.SessionManager");
const QString kSessionPath = QStringLiteral("/org/gnome/SessionManager");
const QString kPowerManager = QStringLiteral("org.freedesktop.PowerManagement");
const QString kPowerManagerPath = QStringLiteral("/org/freedesktop/PowerManagement/Inhibit");
const QString kPowerManagerInhibit = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");

// ListInhibitors answers a(ssssuu): what, who, why, mode, uid, pid.
bool othersInhibitIdle(const QDBusArgument& list)
{
    const std::uint32_t self = std::uint32_t(::getpid());
    bool found = false;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        std::uint32_t uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        // Our own inhibitors and other modes such as "delay" do not count. The blocked things are
        // joined by colons, so "sleep:idle" splits into two words and matches on the second.
        if (pid != self && mode == QLatin1String("block") && what.split(QLatin1Char(':')).contains(QLatin1String("idle")))
            found = true;
    }
    list.endArray();
    return found;
}

} // namespace

DbusDisplayInhibitors::DbusDisplayInhibitors(QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent)
    : QObject(parent)
    , system_(std::move(systemBus))
    , session_(std::move(sessionBus))
{
    // logind tells of a new or ended inhibitor through its BlockInhibited
    // property; the session through its own signals; the power manager
    // sends its new answer along.
    if (system_.isConnected())
        system_.connect(kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this, SLOT(changed()));
    if (session_.isConnected()) {
        session_.connect(kSession, kSessionPath, kSession, QStringLiteral("InhibitorAdded"), this, SLOT(changed()));
        session_.connect(kSession, kSessionPath, kSession, QStringLiteral("InhibitorRemoved"), this, SLOT(changed()));
        session_.connect(kPowerManager, kPowerManagerPath, kPowerManagerInhibit, QStringLiteral("HasInhibitChanged"), this,
            SLOT(powerManagerChanged(bool)));
    }
    // Comes after the subscriptions, so a change during the first read is not missed.
    reread();
}

void DbusDisplayInhibitors::changed() { reread(); }

void DbusDisplayInhibitors::powerManagerChanged(bool hasInhibit) { powerManagerSays_ = hasInhibit; }

void DbusDisplayInhibitors::reread()
{
    // A round is still out. However many requests come in now, again_ makes just one more round,
    // which starts after the last of them.
    if (pending_ > 0) {
        again_ = true;
        return;
    }
    again_ = false;
    readLogind();
    readSession();
    readPowerManager();
    // With neither bus connected no call went out and finished() will not run, so the round is
    // counted here.
    if (pending_ == 0)
        ++readsDone_;
}

void DbusDisplayInhibitors::readLogind()
{
    if (!system_.isConnected()) {
        logindSays_ = false;
        return;
    }
    // Matched by one finished() in the reply handler, also on an error or time-out; a missed one
    // would leave every later reread() waiting.
    ++pending_;
    const auto message = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, QStringLiteral("ListInhibitors"));
    auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        // Deferred, as the watcher is sending this very signal and its reply is still read below.
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // An error, a time-out or an answer of another shape counts as no. The array of structures
        // arrives as a QDBusArgument, which has to be unpacked by hand.
        logindSays_ = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
            && reply.arguments().front().canConvert<QDBusArgument>()
            && othersInhibitIdle(reply.arguments().front().value<QDBusArgument>());
        finished();
    });
}

void DbusDisplayInhibitors::readSession()
{
    if (!session_.isConnected()) {
        sessionSays_ = false;
        return;
    }
    ++pending_;
    auto message = QDBusMessage::createMethodCall(kSession, kSessionPath, kSession, QStringLiteral("IsInhibited"));
    // Goes out as an unsigned 32-bit value, the type IsInhibited takes; a plain int would not
    // match its signature.
    message << kInhibitIdle;
    auto* watcher = new QDBusPendingCallWatcher(session_.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<bool> reply = *call;
        sessionSays_ = !reply.isError() && reply.value();
        finished();
    });
}

void DbusDisplayInhibitors::readPowerManager()
{
    if (!session_.isConnected()) {
        powerManagerSays_ = false;
        return;
    }
    ++pending_;
    auto message = QDBusMessage::createMethodCall(kPowerManager, kPowerManagerPath, kPowerManagerInhibit, QStringLiteral("HasInhibit"));
    // Where no power manager runs, the bus answers at once instead of
    // starting one for us.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(session_.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<bool> reply = *call;
        // A missing service comes back as an error reply, hence as no.
        powerManagerSays_ = !reply.isError() && reply.value();
        finished();
    });
}

void DbusDisplayInhibitors::finished()
{
    // With both buses up three calls are out: the first two replies stop here, the third closes
    // the round.
    if (--pending_ > 0)
        return;
    ++readsDone_;
    if (again_)
        reread();
}

} // namespace quillet
