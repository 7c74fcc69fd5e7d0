// Break cover watchdog. While the cover catches clicks and keys, a hung main
// thread would leave every screen covered with no way out. The main thread
// stamps a heartbeat once a second; a thread of its own ("cover-watchdog")
// checks once a second, and when the main thread has been silent for more than
// 7 s it writes the fault line to stderr and ends the process with status 70,
// so the X server takes the cover's windows and grabs away with it.
//
// Time is CLOCK_MONOTONIC, which stands still while the machine is suspended.
// A check that comes more than 3 s after the previous one (the process was
// stopped, or the check thread itself came late) re-arms instead of judging.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

class QTimer;

namespace quillet {

class BreakCoverWatchdog {
public:
    static constexpr double kSilenceLimit = 7.0; // s without a heartbeat
    static constexpr double kCheckGap = 3.0;     // s between checks that re-arm
    static constexpr int kIntervalMs = 1000;     // heartbeat and check
    static constexpr int kExitStatus = 70;
    // Linux allows thread names of 15 characters.
    static constexpr const char* kThreadName = "cover-watchdog";
    static constexpr std::string_view kFaultLine =
        "Break cover watchdog: the app stopped answering. Quitting, so the screen is free";

    struct Setup {
        // Seconds on the clock the checks compare; CLOCK_MONOTONIC when empty.
        std::function<double()> clock;
        // What a verdict of silence does; writes the fault line and _exit(70)
        // when empty. Called on the check thread.
        std::function<void()> quit;
        // False leaves the checks to the caller of `check` (tests).
        bool ownThread = true;
    };

    BreakCoverWatchdog();
    explicit BreakCoverWatchdog(Setup setup);
    ~BreakCoverWatchdog();
    BreakCoverWatchdog(const BreakCoverWatchdog&) = delete;
    BreakCoverWatchdog& operator=(const BreakCoverWatchdog&) = delete;

    // Main thread only. Starts the heartbeat and the check thread; nothing
    // when already running.
    void start();
    // Main thread only. Stops both; the check thread is woken and joined.
    // Nothing when not running.
    void stop();
    bool isRunning() const;

    // The heartbeat's action (its 1 s timer runs it on the main thread).
    void beat();
    // One check for the given round: false when that round is over (stopped
    // or started again) or the verdict was silence.
    bool check(std::uint64_t round);
    // Moves on at every start and every stop.
    std::uint64_t round() const;

    // Writes "com.quillet.app.effects: <fault line>" to stderr with write(2),
    // waiting at most about a second for a stuck stderr, then _exit(70): no
    // Qt, no stdio, no locks the stalled main thread might hold.
    [[noreturn]] static void quitProcess();
    static double monotonicSeconds();

private:
    struct Pulse {
        double lastBeat = 0;
        double lastLook = 0;
    };

    void watch(std::uint64_t round);
    double now() const;

    Setup setup_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t round_ = 0;
    std::optional<Pulse> pulse_;
    std::unique_ptr<QTimer> heartbeat_;
    std::thread thread_;
};

} // namespace quillet
