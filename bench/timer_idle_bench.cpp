// Idle cost of a running focus: the controller on the real timerfd wake, the
// event loop left alone for a few seconds. Between deadlines nothing should
// wake the process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/in_memory_timer_state_store.h"
#include "platform/fake/fake_system_events.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/timer_slack_activity.h"
#include "platform/linux/timerfd_wake_timer.h"
#include "timer/timer_controller.h"

namespace {

using namespace quillet;

// Voluntary context switches of every thread of this process.
long voluntarySwitches()
{
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            // The match must sit at position 0: the "nonvoluntary_ctxt_switches:" line contains
            // the same text and would otherwise be added too.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

QCoreApplication& application()
{
    // QCoreApplication keeps references to argc and argv, so they are static and outlive this
    // call.
    static int argc = 1;
    static char name[] = "timer_idle_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_IdleFocus(benchmark::State& state)
{
    auto& app = application();
    const char* env = std::getenv("QUILLET_IDLE_SECONDS");
    // Text that is not a number parses as 0 and is raised to 1 second; with the variable unset,
    // the registered 5 applies.
    const int seconds = env ? std::max(1, std::atoi(env)) : int(state.range(0));

    for (auto _ : state) {
        auto wakeTimer = std::make_unique<TimerfdWakeTimer>();
        // The controller takes ownership below, so this plain pointer stays usable only while the
        // controller lives.
        auto* wake = wakeTimer.get();
        TimerController controller(std::make_shared<SystemFocusClock>(), std::make_shared<InMemoryTimerStateStore>(),
            FocusPlan::standard(), std::move(wakeTimer), std::make_unique<FakeSystemEvents>(),
            std::make_unique<TimerSlackActivity>());
        controller.startObserving();
        controller.perform(FocusCommand::start);
        // Comes before the baselines are read, to keep the work of starting out of the measured
        // span.
        controller.saveQueue().sync();

        const int firedBefore = wake->fireCount();
        const long switchesBefore = voluntarySwitches();
        // The loop wakes for this timer too, so ctx_switches includes the wait's own end, while
        // wakes counts only the wake timer's firings.
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        app.exec();
        const long switches = voluntarySwitches() - switchesBefore;
        const int fired = wake->fireCount() - firedBefore;

        // Over 5 seconds a single wake reads as 12 a minute.
        const double minutes = seconds / 60.0;
        state.counters["seconds"] = seconds;
        state.counters["wakes"] = fired;
        state.counters["wakes_per_min"] = fired / minutes;
        state.counters["ctx_switches"] = double(switches);
        state.counters["ctx_switches_per_min"] = double(switches) / minutes;
        state.counters["focus_running"] = controller.engine().isFocusRunning() ? 1 : 0;
    }
}

// Real time is reported because a sleeping process uses hardly any CPU time.
BENCHMARK(BM_IdleFocus)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
