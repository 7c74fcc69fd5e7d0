// Snowfall at 1920x1080 on Mesa's llvmpipe: the wall time of one whole frame
// (record, GPU and glFinish; the 0.6 drawable), mean and 95th percentile
// after 10 warm-up frames, the process's CPU time a frame (llvmpipe's
// threads included), and the same in a shown window (upscale and present).
// Each figure is also given as a multiple of the effects' reference pass
// timed in the same run: one fetch of a 1920x1080 sRGB photo per pixel, with
// texture(), into an RGBA8 target of that size. Goals: mean <= 14 ms, p95
// <= 25 ms where that pass takes 3.5 ms; on another machine the same
// multiples (4 and 7.1).
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/effect_bench_support.h"
#include "core/manual_clock.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/snowfall/snowfall_stage.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

void report(benchmark::State& state, const char* what, const Figures& f, const Figures& reference)
{
    std::printf("%s: mean %.2f ms (%.2fx reference), p95 %.2f ms (%.2fx), CPU %.2f ms a frame (%.2fx); "
                "reference pass %.2f ms, CPU %.2f ms\n",
        what, f.mean, f.mean / reference.mean, f.p95, f.p95 / reference.mean, f.cpu, f.cpu / reference.cpu,
        reference.mean, reference.cpu);
    state.counters["mean_ms"] = f.mean;
    state.counters["p95_ms"] = f.p95;
    state.counters["cpu_ms"] = f.cpu;
    state.counters["reference_ms"] = reference.mean;
    state.counters["cpu_x"] = f.cpu / reference.cpu;
    state.counters["mean_x"] = f.mean / reference.mean;
    state.counters["p95_x"] = f.p95 / reference.mean;
}

std::unique_ptr<EffectGPU> makeGPU()
{
    return EffectGPU::make(ShaderLibrary::standard());
}

QImage desktop()
{
    QImage photo(1920, 1080, QImage::Format_RGB32);
    photo.fill(QColor(120, 130, 150));
    return photo;
}

// range(0): 0 the dark frost, 1 over a photo with a compositor, 2 over a
// photo without one.
void BM_SnowfallOffscreen(benchmark::State& state)
{
    application("snowfall_bench");
    auto gpu = makeGPU();
    if (!gpu) {
        state.SkipWithError("no GL");
        return;
    }
    const Figures reference = referencePass(*gpu);
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(1920, 1080);
    SnowfallVeil::Backdrop backdrop;
    if (state.range(0) > 0)
        backdrop = {desktop(), state.range(0) == 2};
    auto stage = SnowfallStage::make(*gpu, screen, clock, {}, backdrop, {manual.schedule(), manual.clock()});
    if (!stage) {
        state.SkipWithError("no snowfall");
        return;
    }
    stage->start();
    // Well into the show: the veil has grown and the snow settles.
    manual.clock()->advance(Duration::seconds(200));
    for (auto _ : state) {
        const Figures f = timeFrames([&](int) {
            manual.clock()->advance(Duration::milliseconds(33));
            stage->shader().renderFrame();
            currentGL().glFinish();
        });
        report(state, state.range(0) == 0 ? "snowfall, frost" : state.range(0) == 1 ? "snowfall, photo" : "snowfall, photo, opaque",
            f, reference);
    }
    stage->stop();
}
BENCHMARK(BM_SnowfallOffscreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in a shown window of 1920x1080: the drawable's upscale and the
// present on top.
void BM_SnowfallInAWindow(benchmark::State& state)
{
    application("snowfall_bench");
    auto gpu = makeGPU();
    if (!gpu) {
        state.SkipWithError("no GL");
        return;
    }
    const Figures reference = referencePass(*gpu);
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(1920, 1080);
    auto stage = SnowfallStage::make(*gpu, screen, clock, {}, {}, {manual.schedule(), manual.clock()});
    if (!stage) {
        state.SkipWithError("no snowfall");
        return;
    }
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(&overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage->view());
    overlay.setGeometry(0, 0, 1920, 1080);
    overlay.show();
    for (int i = 0; i < 500 && !stage->shader().window()->isExposed(); ++i)
        spin(10);
    stage->start();
    manual.clock()->advance(Duration::seconds(200));
    for (auto _ : state) {
        const Figures f = timeFrames([&](int) {
            manual.clock()->advance(Duration::milliseconds(33));
            stage->shader().renderFrame();
            currentGL().glFinish();
        });
        report(state, "snowfall in a window", f, reference);
    }
    stage->stop();
    layout->removeWidget(stage->view());
    stage->view()->setParent(nullptr);
}
BENCHMARK(BM_SnowfallInAWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
