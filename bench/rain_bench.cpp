// The painted rain on glass at 1920x1080: the time and CPU a frame takes in
// our process once the fade-in is over and while it runs (the picture
// brought to the frame's moment, painted into its window and flushed to the
// X server), after 10 warm-up frames, 120 frames each. Every figure is also
// given as a multiple of the effects' reference pass drawn in the same run:
// one fetch of a 1920x1080 sRGB photo per pixel, with texture(), into an
// RGBA8 target of that size on the GPU.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/effect_bench_support.h"
#include "core/manual_clock.h"
#include "core/rain_on_glass.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/rain/rain_on_glass_surface.h"

namespace {

using namespace quillet;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWarmUp = 10;
constexpr int kFrames = 120;

double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Figures {
    double mean = 0;
    double p95 = 0;
    double cpu = 0;
};

Figures figuresOf(std::vector<double> wall, double cpuTotal)
{
    Figures f;
    f.mean = std::accumulate(wall.begin(), wall.end(), 0.0) / double(wall.size());
    std::sort(wall.begin(), wall.end());
    f.p95 = wall[std::min(wall.size() - 1, std::size_t(std::ceil(0.95 * double(wall.size()))) - 1)];
    f.cpu = cpuTotal / double(wall.size());
    return f;
}

// The effects' reference pass, back to back, in ms a pass; once for the run.
double referencePass()
{
    static const double ms = [] {
        EffectGPU* gpu = EffectGPU::shared();
        return gpu ? bench::referencePass(*gpu).mean : 0.0;
    }();
    return ms;
}

// A window over the screen showing one rain surface, its time moved by hand.
struct RainWindow {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    EffectClock show {clock->date()};
    std::shared_ptr<RainOnGlassSurface> surface;
    QWidget window {nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint};

    explicit RainWindow(bool still, double startsAt)
    {
        show.setStart(clock->date().plusSeconds(-startsAt));
        EffectScreen screen;
        screen.displayID = 0;
        screen.place = OverlayPlace::withPill(kWidth, kHeight);
        // No timer of its own: the bench moves it frame by frame.
        RainOnGlassSurface::Timing timing {[](Duration, Duration, std::function<void()>) {}, clock,
            [](std::function<void()> job) { job(); }};
        surface = RainOnGlassSurface::make(screen, show, still, false, timing);
        window.setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface->view());
        window.setGeometry(0, 0, kWidth, kHeight);
        window.show();
        for (int i = 0; i < 100 && !surface->isReady(); ++i)
            QCoreApplication::processEvents();
        surface->start();
        QCoreApplication::processEvents();
    }
    ~RainWindow() { surface->stop(); }

    // One frame: the picture brought along and the window's repaint flushed.
    void frame(double seconds)
    {
        clock->advance(Duration::fromSeconds(seconds));
        surface->renderFrame();
        QCoreApplication::processEvents();
    }
};

void report(benchmark::State& state, const Figures& f, double goal)
{
    const double ref = referencePass();
    state.counters["mean_ms"] = f.mean;
    state.counters["p95_ms"] = f.p95;
    state.counters["cpu_ms"] = f.cpu;
    state.counters["ref_ms"] = ref;
    state.counters["mean_x_ref"] = ref > 0 ? f.mean / ref : 0;
    state.counters["p95_x_ref"] = ref > 0 ? f.p95 / ref : 0;
    state.counters["cpu_x_ref"] = ref > 0 ? f.cpu / ref : 0;
    state.counters["goal_ms"] = goal;
    state.counters["goal_x_ref"] = goal / 3.5;
}

// Frames of `step` seconds from `from` on.
Figures measure(RainWindow& rain, double step)
{
    for (int i = 0; i < kWarmUp; ++i)
        rain.frame(step);
    std::vector<double> wall;
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        const auto started = std::chrono::steady_clock::now();
        rain.frame(step);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    return figuresOf(std::move(wall), (cpuSeconds() - cpuStart) * 1000);
}

void BM_RainSteady(benchmark::State& state)
{
    bench::application("rain_bench");
    referencePass();
    for (auto _ : state) {
        RainWindow rain(false, 10);
        report(state, measure(rain, 1.0 / 30), 3);
    }
}
BENCHMARK(BM_RainSteady)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RainFadeIn(benchmark::State& state)
{
    bench::application("rain_bench");
    referencePass();
    for (auto _ : state) {
        RainWindow rain(false, 0);
        // All 130 frames within the 3-second fade-in.
        report(state, measure(rain, 2.9 / (kWarmUp + kFrames)), 15);
    }
}
BENCHMARK(BM_RainFadeIn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RainExit(benchmark::State& state)
{
    bench::application("rain_bench");
    referencePass();
    for (auto _ : state) {
        RainWindow rain(false, 20);
        rain.show.beginLeaving(rain.clock->date(), 10);
        rain.surface->leavingChanged();
        report(state, measure(rain, 1.0 / 30), 15);
    }
}
BENCHMARK(BM_RainExit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RainStillSteady(benchmark::State& state)
{
    bench::application("rain_bench");
    referencePass();
    for (auto _ : state) {
        RainWindow rain(true, 10);
        report(state, measure(rain, 1.0 / 15), 3);
    }
}
BENCHMARK(BM_RainStillSteady)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
