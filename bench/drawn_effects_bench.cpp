// Code rain and fireflies on Mesa's llvmpipe at 1920x1080, offscreen: 120
// frames after 10 warm-up frames, each drawn and finished on the GPU, with
// the mean and 95th percentile wall time and the process's CPU time a frame;
// beside them the effects' reference pass (one fetch of a 1920x1080 sRGB
// photo per pixel, with texture(), into an RGBA8 target of that size) and
// every figure as a multiple of it, so that the figures compare across
// machines; then the frames once more with one reference pass after each,
// which holds better when other work loads the machine during the run.
// Also the glyph atlas's drawing, which runs on a worker thread during the
// scene's preparation.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench/effect_bench_support.h"
#include "effects/coderain/code_rain_glyph_bitmaps.h"
#include "effects/coderain/code_rain_kit.h"
#include "effects/coderain/code_rain_surface.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/fireflies/fireflies_surface.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

QOpenGLFunctions_3_3_Core& gl()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

// The effects' reference pass, back to back, once for the run.
const Figures& reference()
{
    static const Figures figures = [] {
        EffectGPU* gpu = EffectGPU::shared();
        return gpu ? referencePass(*gpu) : Figures {};
    }();
    return figures;
}

void report(benchmark::State& state, const Figures& f)
{
    const Figures& r = reference();
    state.counters["mean_ms"] = f.mean;
    state.counters["p95_ms"] = f.p95;
    state.counters["cpu_ms"] = f.cpu;
    state.counters["reference_ms"] = r.mean;
    if (r.mean > 0) {
        state.counters["mean_x_ref"] = f.mean / r.mean;
        state.counters["p95_x_ref"] = f.p95 / r.mean;
        state.counters["cpu_x_ref"] = f.cpu / r.mean;
    }
}

EffectScreen screen1080()
{
    EffectScreen screen;
    screen.displayID = 1;
    screen.place = OverlayPlace::withPill(1920, 1080);
    return screen;
}

// Each frame 1/30 s after the one before, from `from` seconds into the show;
// then the same again with one reference pass after each frame, a multiple
// that holds when the shared machine's load changes during the run.
template <class Surface>
void runSurface(benchmark::State& state, const char* what, ManualSchedule& manual, Surface& surface,
    EffectClock& clock, double from)
{
    clock.setStart(manual.clock()->date().plusSeconds(-from));
    surface.start();
    const auto frame = [&](int) {
        manual.clock()->advance(Duration::milliseconds(33));
        surface.shader().renderFrame();
        gl().glFinish();
    };
    Figures f;
    Interleaved between;
    for (auto _ : state) {
        f = timeFrames(frame);
        EffectGPU* gpu = EffectGPU::shared();
        if (!gpu)
            continue;
        ReferencePass pass(*gpu);
        between = interleave(pass, frame);
    }
    surface.stop();
    report(state, f);
    const Figures& r = reference();
    std::printf("%s: mean %.2f ms (%.2fx reference), p95 %.2f ms, CPU %.2f ms; reference pass %.2f ms\n", what,
        f.mean, r.mean > 0 ? f.mean / r.mean : 0, f.p95, f.cpu, r.mean);
    reportInterleaved(state, what, between, "interleaved_x_ref");
}

void BM_ReferencePass(benchmark::State& state)
{
    application("drawn_effects_bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(reference().mean);
    report(state, reference());
}
BENCHMARK(BM_ReferencePass)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CodeRainGlyphAtlas(benchmark::State& state)
{
    application("drawn_effects_bench");
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CodeRainGlyphBitmaps::build());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["build_ms"] = ms;
}
BENCHMARK(BM_CodeRainGlyphAtlas)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model's share of a frame: every column's streaks into the slots.
void BM_CodeRainSlotsAt1080p(benchmark::State& state)
{
    const auto planes = CodeRain::planes(1920, 1080);
    std::vector<CodeRain::Rain> rains;
    for (const auto& plane : planes)
        rains.emplace_back(plane, 4242);
    const auto first = CodeRain::firstSlots(planes);
    std::vector<float> slotData(std::size_t(CodeRain::slotCount(planes)) * 4);
    double t = 20;
    for (auto _ : state) {
        CodeRain::fillSlots(rains, first, t, slotData);
        t += 1.0 / 30;
        benchmark::DoNotOptimize(slotData.data());
    }
}
BENCHMARK(BM_CodeRainSlotsAt1080p)->Unit(benchmark::kMicrosecond);

void BM_CodeRainAt1080p(benchmark::State& state)
{
    application("drawn_effects_bench");
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    auto surface = CodeRainSurface::make(screen1080(), clock, 4242, state.range(0) != 0, CodeRainKit::shared(),
        {manual.schedule(), manual.clock()});
    if (!surface) {
        state.SkipWithError("no surface");
        return;
    }
    const char* what = state.range(0) != 0 ? "code rain frame, still" : "code rain frame";
    runSurface(state, what, manual, *surface, clock, 20);
}
BENCHMARK(BM_CodeRainAt1080p)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirefliesAt1080p(benchmark::State& state)
{
    application("drawn_effects_bench");
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    auto surface = FirefliesSurface::make(screen1080(), clock, 4242, false, {manual.schedule(), manual.clock()});
    if (!surface) {
        state.SkipWithError("no surface");
        return;
    }
    // Past the last arrival: all thirteen flies glow.
    runSurface(state, "fireflies frame", manual, *surface, clock, 80);
}
BENCHMARK(BM_FirefliesAt1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
