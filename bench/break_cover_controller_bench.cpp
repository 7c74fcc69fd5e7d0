// What the break cover's controller costs on a real X server (an Xvfb of
// its own with four 1920x1080 monitors, llvmpipe, no compositor): one tick
// of the timeline over four screens while the layers come in (goal 0.2 ms),
// show until every screen has painted its first frame with the blurred still
// under it (goal 100 ms), and the CPU of a settled cover with no effect
// standing for ten seconds on its 0.1 s tick (goal 2 % of one core).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "bench/cover_bench_screens.h"
#include "core/focus_engine.h"
#include "cover/break_cover_controller.h"
#include "cover/break_cover_screens_adapter.h"
#include "cover/break_cover_window.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/main_schedule.h"
#include "bench/effect_bench_support.h"

namespace {

using namespace quillet;

constexpr int kScreens = 4;

// The system's clock, moved on by hand: the cover is shown past its launch
// guard and stands settled without waiting for it.
class AheadClock final : public FocusClock {
public:
    Duration now() const override { return system_.now() + Duration::fromSeconds(ahead); }
    WallDate date() const override { return system_.date().plusSeconds(ahead); }
    std::atomic<double> ahead {0};

private:
    SystemFocusClock system_;
};

// A controller over the real cover windows in a running break.
struct Cover {
    Cover()
    {
        bench::monitorsApplication("break_cover_controller_bench", kScreens);
        auto port = std::make_unique<BreakCoverScreensAdapter>(bench::coverScreens(clock));
        adapter = port.get();

        engine.handle(FocusCommand::start);
        engine.handle(FocusCommand::skip);
        BreakCoverController::Services s;
        s.clock = clock;
        s.schedule = mainThreadSchedule();
        s.hotKeys = std::make_shared<FakeHotKeys>();
        s.screens = std::move(port);
        s.engine = [this] { return engine; };
        s.endBreak = [] {};
        s.lockFile = std::filesystem::temp_directory_path()
            / ("quillet-bench-" + std::to_string(::getpid())) / "break-cover.lock";
        controller = std::make_unique<BreakCoverController>(std::move(s));
        clock->ahead = clock->ahead + 5;
    }

    std::vector<BreakCoverWindow*> windows() const { return adapter->screens().windows(); }

    std::shared_ptr<AheadClock> clock = std::make_shared<AheadClock>();
    FocusEngine engine {clock, FocusPlan::standard()};
    BreakCoverScreensAdapter* adapter = nullptr;
    std::unique_ptr<BreakCoverController> controller;
};

double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One tick while the layers come in over the first 21 s of the timeline.
void BM_TimelineTickFourScreens(benchmark::State& state)
{
    Cover cover;
    int step = 0;
    for (auto _ : state) {
        if (step % 210 == 0) {
            cover.controller->end(true);
            cover.controller->show({std::nullopt, false, true});
            bench::spin(200);
        }
        ++step;
        cover.clock->ahead = cover.clock->ahead + 0.1;
        const auto start = std::chrono::steady_clock::now();
        cover.controller->tick();
        const auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // The paints the tick asked for are the views' cost, not the tick's.
        QCoreApplication::processEvents();
    }
    state.SetLabel(std::to_string(cover.windows().size()) + " screens");
    cover.controller->end(true);
}
BENCHMARK(BM_TimelineTickFourScreens)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(840);

// From show to the first paint of every screen, the blurred still included,
// once the first showing has loaded the fonts.
void BM_ShowToFirstFrame(benchmark::State& state)
{
    Cover cover;
    // The first showing also loads the fonts and warms the caches.
    cover.controller->show({std::nullopt, false, true});
    bench::spin(1500);
    cover.controller->end(true);
    bench::spin(100);
    for (auto _ : state) {
        bench::PaintCounter counter;
        QElapsedTimer waited;
        waited.start();
        cover.controller->show({std::nullopt, false, true});
        for (BreakCoverWindow* window : cover.windows())
            window->installEventFilter(&counter);
        const std::size_t expected = cover.windows().size();
        while (counter.painted.size() < expected && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(waited.nsecsElapsed()) / 1e9);
        if (counter.painted.size() < expected)
            state.SkipWithError("a screen never painted");
        for (BreakCoverWindow* window : cover.windows())
            window->removeEventFilter(&counter);
        cover.controller->end(true);
        bench::spin(100);
    }
    state.SetLabel(std::to_string(kScreens) + " screens at 1920x1080");
}
BENCHMARK(BM_ShowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Ten seconds of a settled, catching cover with no effect on its own tick.
void BM_StandingCoverCpu(benchmark::State& state)
{
    Cover cover;
    for (auto _ : state) {
        cover.controller->show({std::nullopt, false, true});
        bench::spin(500);
        // Past every layer's window and past the drawn Esc key's stay.
        cover.clock->ahead = cover.clock->ahead + 30;
        bench::spin(1000);
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        bench::spin(10000);
        const double share = (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["core_share_percent"] = share * 100;
        state.counters["catching"] = cover.controller->isCatching() ? 1 : 0;
        cover.controller->end(true);
    }
}
BENCHMARK(BM_StandingCoverCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
