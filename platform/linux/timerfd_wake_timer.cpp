#include "platform/linux/timerfd_wake_timer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/linux/system_focus_clock.h"
#include "platform/log.h"

namespace quillet {

namespace {

timespec toTimespec(Duration d)
{
    // it_value {0, 0} would disarm; the clock's origin is boot, so a real
    // instant is never there, but a past one must still fire.
    if (d <= Duration::zero())
        d = Duration::nanoseconds(1);
    // Rounded up to the next nanosecond: a wake a hair early would find
    // nothing due and have to be armed again.
    constexpr std::int64_t kAttoPerNano = 1'000'000'000;
    std::int64_t nanos = (d.attosecondRemainder() + kAttoPerNano - 1) / kAttoPerNano;
    timespec ts {};
    ts.tv_sec = time_t(d.wholeSeconds());
    if (nanos >= 1'000'000'000) {
        ++ts.tv_sec;
        nanos -= 1'000'000'000;
    }
    ts.tv_nsec = long(nanos);
    return ts;
}

} // namespace

TimerfdWakeTimer::TimerfdWakeTimer(QObject* parent) : QObject(parent)
{
    fd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        qCWarning(Log::timer()).noquote()
            << QStringLiteral("Wake timer unavailable: %1").arg(QString::fromUtf8(std::strerror(errno)));
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readExpiry(); });
}

TimerfdWakeTimer::~TimerfdWakeTimer()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

Duration TimerfdWakeTimer::now() const { return SystemFocusClock::continuousNow(); }

void TimerfdWakeTimer::arm(Duration at, Duration tolerance)
{
    // A timerfd has no slack of its own: it fires on the instant, which is
    // within any tolerance. The tolerance is how late we may be, not early.
    (void)tolerance;
    if (fd_ < 0)
        return;
    itimerspec when {};
    when.it_value = toTimespec(at);
    // Setting the time also clears expirations not yet read, so a replaced
    // wake cannot fire.
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) != 0) {
        qCWarning(Log::timer()).noquote()
            << QStringLiteral("Wake could not be armed: %1").arg(QString::fromUtf8(std::strerror(errno)));
        armed_ = false;
        return;
    }
    armed_ = true;
}

void TimerfdWakeTimer::cancel()
{
    if (fd_ < 0 || !armed_)
        return;
    itimerspec off {};
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &off, nullptr);
    armed_ = false;
}

void TimerfdWakeTimer::readExpiry()
{
    std::uint64_t expirations = 0;
    ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    // EAGAIN: the wake was re-armed or cancelled after the kernel flagged it.
    if (n != ssize_t(sizeof expirations) || expirations == 0)
        return;
    armed_ = false;
    ++fireCount_;
    if (onFire)
        onFire();
}

} // namespace quillet
