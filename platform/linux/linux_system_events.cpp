/*
 * Turns signals from logind, the session bus, the kernel's clock and the X server into callbacks
 * and events for the app. Starting sets up four watches, and one that fails leaves the others
 * running. D-Bus signals arrive in the slots, while the timer and the X connection are file
 * descriptors with socket notifiers, so everything is handled on the Qt event loop. The state kept
 * for session, lock and screens holds back repeated reports of the same change. Sleep also has a
 * lock to hand back and take again, so there the order of steps matters.
 */
#include "platform/linux/linux_system_events.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include "platform/log.h"

namespace quillet {

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

// The clock watch only exists to be cancelled; when its far instant does
// come, it is simply armed again.
constexpr time_t kClockWatchSpan = 365L * 24 * 3600;

// The callbacks may be left unset, and calling an empty std::function would throw.
void call(const std::function<void()>& f)
{
    if (f)
        f();
}

QString errnoText() { return QString::fromUtf8(std::strerror(errno)); }

} // namespace

// `bus` replaces just the system side here; screen saver signals still come from the real session
// bus.
LinuxSystemEvents::LinuxSystemEvents(QDBusConnection bus, QObject* parent)
    : LinuxSystemEvents(std::move(bus), QDBusConnection::sessionBus(), parent)
{
}

LinuxSystemEvents::LinuxSystemEvents(QDBusConnection bus, QDBusConnection sessionBus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), sessionBus_(std::move(sessionBus))
{
}

// The sleep lock needs no step of its own: sleepDelay_ closes its descriptor when it is destroyed,
// which ends the lock.
LinuxSystemEvents::~LinuxSystemEvents()
{
    if (followingSleep_)
        bus_.disconnect(kLogindService, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"), this,
            SLOT(prepareForSleep(bool)));
    if (!sessionPath_.isEmpty()) {
        bus_.disconnect(kLogindService, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
            SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        bus_.disconnect(kLogindService, sessionPath_, kLogindSession, QStringLiteral("Lock"), this, SLOT(sessionLock()));
        bus_.disconnect(
            kLogindService, sessionPath_, kLogindSession, QStringLiteral("Unlock"), this, SLOT(sessionUnlock()));
    }
    if (followingScreenSaver_)
        sessionBus_.disconnect(QString(), QString(), kScreenSaver, QStringLiteral("ActiveChanged"), this,
            SLOT(screenSaverActiveChanged(bool)));
    // Each notifier goes before its descriptor is closed, so that it never watches a number that
    // is closed or already in use for something else.
    clockNotifier_.reset();
    if (clockFd_ >= 0)
        ::close(clockFd_);
    xcbNotifier_.reset();
    if (xcb_)
        xcb_disconnect(xcb_);
}

void LinuxSystemEvents::start()
{
    // A second run would connect the slots twice and overwrite clockFd_ and xcb_ without closing
    // them.
    if (started_)
        return;
    started_ = true;
    startSleepWatch();
    startSessionWatch();
    startClockWatch();
    startScreenWatch();
}

void LinuxSystemEvents::startSleepWatch()
{
    if (!bus_.isConnected()) {
        qCInfo(Log::timer()).noquote() << QStringLiteral("No system bus: sleep and wake are not followed");
        return;
    }
    followingSleep_ = bus_.connect(kLogindService, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"),
        this, SLOT(prepareForSleep(bool)));
    if (!followingSleep_) {
        qCInfo(Log::timer()).noquote() << QStringLiteral("No logind signals: sleep and wake are not followed");
        return;
    }
    takeSleepDelay();
}

// Without a delay lock, logind may suspend before our handler has run, and
// the time asleep would be noted only after the wake. The lock is released
// as soon as the sleep is noted, and taken again after the wake.
void LinuxSystemEvents::takeSleepDelay()
{
    // One lock is enough. The flag covers the time between the question and its answer, when
    // sleepDelay_ is not valid yet.
    if (askingForDelay_ || sleepDelay_.isValid())
        return;
    askingForDelay_ = true;
    auto message = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager, QStringLiteral("Inhibit"));
    message << QStringLiteral("sleep") << QStringLiteral("Quillet")
            << QStringLiteral("Noting the time before sleep") << QStringLiteral("delay");
    // Asked without blocking the event loop. The watcher is a child of this object, so an answer
    // that comes after destruction reaches nobody.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // Cleared on failure too, so that the next wake can ask again.
        askingForDelay_ = false;
        // No logind to answer (a stand-in bus, a container): sleep is followed without a delay.
        if (reply.isValid())
            sleepDelay_ = reply.value();
        w->deleteLater();
    });
}

void LinuxSystemEvents::prepareForSleep(bool goingToSleep)
{
    if (goingToSleep) {
        call(onWillSleep);
        // The break cover is put away before the delay lets the machine sleep.
        tell(Event::willSleep);
        // Assigning an empty descriptor closes the lock's own, which tells logind to go on. It has
        // to come after the handlers, or the machine could sleep while they run. logind waits for
        // a limited time, so the handlers must be short.
        sleepDelay_ = QDBusUnixFileDescriptor();
        return;
    }
    call(onDidWake);
    tell(Event::didWake);
    takeSleepDelay();
}

// Without a system bus the sleep watch has said so already; the session is
// then simply not followed.
void LinuxSystemEvents::startSessionWatch()
{
    // An empty service and path match the signal from whatever name and object sends it, so the
    // locker need not own a particular one.
    if (sessionBus_.isConnected())
        followingScreenSaver_ = sessionBus_.connect(QString(), QString(), kScreenSaver,
            QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    if (!bus_.isConnected())
        return;
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    QDBusMessage message;
    // The session named in the environment comes first; without one, logind is asked which session
    // this process belongs to.
    if (!id.isEmpty()) {
        message = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager, QStringLiteral("GetSession"));
        message << QString::fromUtf8(id);
    } else {
        message = QDBusMessage::createMethodCall(
            kLogindService, kLogindPath, kLogindManager, QStringLiteral("GetSessionByPID"));
        // The method takes an unsigned 32-bit number, and D-Bus tells signed from unsigned, so the
        // cast is part of the call's signature.
        message << quint32(::getpid());
    }
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        // Not in a logind session (a container, a stand-in bus): no user switch to follow.
        if (reply.isValid())
            followSession(reply.value().path());
        w->deleteLater();
    });
}

void LinuxSystemEvents::followSession(const QString& path)
{
    // The first path stays: the destructor disconnects from sessionPath_, so replacing it would
    // leave the earlier connections behind.
    if (path.isEmpty() || !sessionPath_.isEmpty())
        return;
    sessionPath_ = path;
    bus_.connect(kLogindService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(kLogindService, path, kLogindSession, QStringLiteral("Lock"), this, SLOT(sessionLock()));
    bus_.connect(kLogindService, path, kLogindSession, QStringLiteral("Unlock"), this, SLOT(sessionUnlock()));
}

void LinuxSystemEvents::sessionPropertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList&)
{
    // The object has other interfaces, whose changes arrive through the same signal.
    if (interface != kLogindSession)
        return;
    // `changed` need not hold both properties, and a missing one leaves the kept state as it is.
    // sessionActive_ starts as true, so a first report of Active = true tells nothing.
    if (auto it = changed.find(QStringLiteral("Active")); it != changed.end() && it->toBool() != sessionActive_) {
        sessionActive_ = it->toBool();
        tell(sessionActive_ ? Event::sessionActive : Event::sessionResigned);
    }
    if (auto it = changed.find(QStringLiteral("LockedHint")); it != changed.end())
        setLocked(it->toBool());
}

void LinuxSystemEvents::sessionLock() { setLocked(true); }

void LinuxSystemEvents::sessionUnlock() { setLocked(false); }

void LinuxSystemEvents::screenSaverActiveChanged(bool active) { setLocked(active); }

// Lock, LockedHint and the screen saver often all report one locking: it is told once.
void LinuxSystemEvents::setLocked(bool locked)
{
    // The sources share this one flag, so the first of them to report an unlock ends the locking.
    if (locked == sessionLocked_)
        return;
    sessionLocked_ = locked;
    tell(locked ? Event::sessionLocked : Event::sessionUnlocked);
}

void LinuxSystemEvents::startClockWatch()
{
    // The timer has to run on CLOCK_REALTIME, since that is the clock whose setting cancels it.
    // Non-blocking, so a read that finds nothing returns EAGAIN instead of stalling the event
    // loop.
    clockFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (clockFd_ < 0 || !armClockWatch()) {
        qCWarning(Log::timer()).noquote() << QStringLiteral("Clock changes are not followed: %1").arg(errnoText());
        if (clockFd_ >= 0)
            ::close(clockFd_);
        // Keeps isWatchingClock() false and the destructor from closing the number a second time.
        clockFd_ = -1;
        return;
    }
    clockNotifier_ = std::make_unique<QSocketNotifier>(clockFd_, QSocketNotifier::Read);
    connect(clockNotifier_.get(), &QSocketNotifier::activated, this, [this] { readClockWatch(); });
}

bool LinuxSystemEvents::armClockWatch()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec when {};
    // Cancel-on-set works only with an absolute time, so the target is worked out from now: at
    // 1,000,000 s it is 1,000,000 + 31,536,000 = 32,536,000.
    when.it_value.tv_sec = now.tv_sec + kClockWatchSpan;
    return timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

// The read can give a count when the span has run out, EAGAIN when there is nothing to report, or
// ECANCELED after the clock was set.
void LinuxSystemEvents::readClockWatch()
{
    std::uint64_t expirations = 0;
    ssize_t n = ::read(clockFd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    // ECANCELED: the wall clock jumped. The kernel also reports this after a
    // resume from suspend, which is a clock change for us too.
    const bool changed = n < 0 && errno == ECANCELED;
    // Armed again after a jump and after a normal expiry alike, with a target taken from the new
    // time. `changed` is worked out before this, as the calls inside may alter errno.
    armClockWatch();
    if (changed)
        call(onClockChanged);
}

void LinuxSystemEvents::startScreenWatch()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() does not return null: a failed connection is an object too, and has to be
    // disconnected to free it.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    // This reply belongs to xcb's own cache and must not be freed, unlike the events read later.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!ext || !ext->present) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Screens can be reached only by stepping through the iterator: display :0.1 takes one step.
    // rem is 0 if the number lies past the last screen.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    xcb_screensaver_select_input(c, it.data->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    // Without a flush the request could stay in xcb's output buffer, and no event would come.
    xcb_flush(c);
    // Kept only after the last early return, so that xcb_ is set just while events are being
    // followed.
    xcb_ = c;
    screensaverEventBase_ = ext->first_event;
    xcbNotifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(xcbNotifier_.get(), &QSocketNotifier::activated, this, [this] { readScreenEvents(); });
}

void LinuxSystemEvents::readScreenEvents()
{
    // Reads until the queue is empty. xcb may take several events off the socket at once, and the
    // notifier would not fire again for those left in its queue.
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
        // The mask drops the top bit, which marks events sent by another client. The server
        // assigns extension event numbers, so the type is compared with the base it gave us.
        if ((event->response_type & 0x7f) == screensaverEventBase_ + XCB_SCREENSAVER_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_screensaver_notify_event_t*>(event);
            // CYCLE changes the picture, not whether the screens sleep.
            if (notify->state == XCB_SCREENSAVER_STATE_ON && !screensAsleep_) {
                screensAsleep_ = true;
                call(onScreensSlept);
                tell(Event::screensSlept);
            } else if (notify->state == XCB_SCREENSAVER_STATE_OFF && screensAsleep_) {
                screensAsleep_ = false;
                call(onScreensWoke);
                tell(Event::screensWoke);
            }
        }
        std::free(event);
    }
    // A null from the poll means either an empty queue or a broken connection, so the error is
    // asked for separately.
    if (xcb_connection_has_error(xcb_)) {
        // The display went away; stop watching instead of spinning on a dead socket.
        xcbNotifier_.reset();
        xcb_disconnect(xcb_);
        xcb_ = nullptr;
    }
}

} // namespace quillet
