#include "cover/break_cover_watchdog.h"

#include <QTimer>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

namespace quillet {

namespace {

// The line as the "effects" category prints it. The check thread writes it
// itself: Qt's handlers and stdio take locks that a stalled main thread may
// hold (a main thread stuck writing to a full stderr pipe, say), and a
// blocked log call here would keep the screens covered.
constexpr char kFaultText[] =
    "com.quillet.app.effects: Break cover watchdog: the app stopped answering. Quitting, so the screen is free\n";
static_assert(std::string_view(kFaultText).find(BreakCoverWatchdog::kFaultLine) != std::string_view::npos);
static_assert(std::string_view(BreakCoverWatchdog::kThreadName).size() <= 15);

constexpr int kStderrWaitMs = 1000;

} // namespace

BreakCoverWatchdog::BreakCoverWatchdog() : BreakCoverWatchdog(Setup {}) {}

BreakCoverWatchdog::BreakCoverWatchdog(Setup setup) : setup_(std::move(setup))
{
    if (!setup_.clock)
        setup_.clock = &BreakCoverWatchdog::monotonicSeconds;
    if (!setup_.quit)
        setup_.quit = [] { quitProcess(); };
}

BreakCoverWatchdog::~BreakCoverWatchdog() { stop(); }

double BreakCoverWatchdog::now() const { return setup_.clock(); }

void BreakCoverWatchdog::start()
{
    if (heartbeat_)
        return;
    std::uint64_t round = 0;
    {
        std::lock_guard lock(mutex_);
        round = ++round_;
        const double t = now();
        pulse_ = Pulse {t, t};
    }
    // Qt timers of the main thread also fire inside nested loops (menus,
    // modal dialogs), so a beat means the main thread answers events.
    heartbeat_ = std::make_unique<QTimer>();
    heartbeat_->setInterval(kIntervalMs);
    QObject::connect(heartbeat_.get(), &QTimer::timeout, [this] { beat(); });
    heartbeat_->start();
    if (!setup_.ownThread)
        return;
    // The thread starts with every signal blocked: signals stay with the main
    // thread, and SIGPIPE from a closed stderr becomes EPIPE on the thread.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread(&BreakCoverWatchdog::watch, this, round);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // "Break cover watchdog" is longer than the 15 characters Linux allows.
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

void BreakCoverWatchdog::stop()
{
    heartbeat_.reset();
    {
        std::lock_guard lock(mutex_);
        if (pulse_) {
            pulse_.reset();
            ++round_;
        }
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool BreakCoverWatchdog::isRunning() const { return heartbeat_ != nullptr; }

std::uint64_t BreakCoverWatchdog::round() const
{
    std::lock_guard lock(mutex_);
    return round_;
}

void BreakCoverWatchdog::beat()
{
    std::lock_guard lock(mutex_);
    if (pulse_)
        pulse_->lastBeat = now();
}

bool BreakCoverWatchdog::check(std::uint64_t round)
{
    double silence = 0;
    {
        std::lock_guard lock(mutex_);
        if (round != round_ || !pulse_)
            return false;
        const double t = now();
        if (t - pulse_->lastLook > kCheckGap) {
            // The process was stopped or this thread came late: no verdict
            // from a gap the main thread could not have filled.
            pulse_->lastBeat = t;
            pulse_->lastLook = t;
            return true;
        }
        pulse_->lastLook = t;
        silence = t - pulse_->lastBeat;
    }
    if (silence <= kSilenceLimit)
        return true;
    setup_.quit();
    return false;
}

void BreakCoverWatchdog::watch(std::uint64_t round)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // steady_clock is CLOCK_MONOTONIC: the wait stands still in suspend too.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIntervalMs);
        if (wake_.wait_until(lock, until, [&] { return round_ != round; }))
            return;
        lock.unlock();
        if (!check(round))
            return;
        lock.lock();
    }
}

double BreakCoverWatchdog::monotonicSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BreakCoverWatchdog::quitProcess()
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    const char* text = kFaultText;
    std::size_t left = sizeof kFaultText - 1;
    const double giveUpAt = monotonicSeconds() + kStderrWaitMs / 1000.0;
    while (left > 0) {
        const int waitMs = int((giveUpAt - monotonicSeconds()) * 1000);
        if (waitMs <= 0)
            break;
        // A stderr nobody reads must not keep the screens covered.
        pollfd out {STDERR_FILENO, POLLOUT, 0};
        const int ready = ::poll(&out, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL)))
            break;
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;
        }
        text += written;
        left -= std::size_t(written);
    }
    ::_exit(kExitStatus);
}

} // namespace quillet
