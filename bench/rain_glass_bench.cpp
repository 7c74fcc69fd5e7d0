// Rain on real glass at 1920x1080 on the machine's GL (Mesa's llvmpipe here),
// offscreen: 120 frames after 10 warm-up ones, each drawn and waited for,
// while the show holds steady (its still parts read from their picture) and
// while it comes in (every dot worked out each frame), beside the effects'
// reference pass of the same run (one fetch of a 1920x1080 sRGB photo per
// pixel, with texture(), into an RGBA8 target), every figure also as a
// multiple of it. Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench/effect_bench_support.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/realrain/rain_glass_gpu.h"
#include "effects/realrain/rain_glass_surface.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;

constexpr int kWidth = 1920, kHeight = 1080;

EffectGPU& benchGPU()
{
    static std::unique_ptr<EffectGPU> gpu = EffectGPU::make(ShaderLibrary::standard());
    return *gpu;
}

void run(benchmark::State& state, const char* what, double startAt)
{
    bench::application("rain_glass_bench");
    EffectGPU& gpu = benchGPU();
    auto glass = RainGlassGPU::make(gpu);
    if (!glass) {
        state.SkipWithError("no program");
        return;
    }
    const QImage photo = bench::screenPhoto();
    for (auto _ : state) {
        const bench::Figures pass = bench::referencePass(gpu);
        const double reference = pass.mean;
        ManualSchedule manual;
        EffectClock clock(manual.clock()->date());
        clock.setStart(manual.clock()->date().plusSeconds(-startAt));
        EffectScreen screen;
        screen.displayID = 1;
        screen.place = OverlayPlace::withPill(kWidth, kHeight);
        const double t0 = bench::nowMS();
        auto surface = RainGlassSurface::make(*glass, screen, clock, photo, false, false,
            {manual.schedule(), manual.clock()});
        gpu.makeCurrent();
        bench::currentGL().glFinish();
        const double preparation = bench::nowMS() - t0;
        if (!surface) {
            state.SkipWithError("no surface");
            return;
        }
        surface->start();
        int reused = 0, drops = 0;
        const bench::Figures f = bench::timeFrames([&](int) {
            manual.clock()->advance(Duration::fromSeconds(1.0 / 60));
            surface->shader().renderFrame();
            bench::currentGL().glFinish();
            reused += surface->lastVerdict() == RainGlassBackdrop::Verdict::reuse;
            drops += surface->lastDrops();
        });
        surface->stop();
        const int frames = bench::kWarmUp + bench::kFrames;
        auto times = [&](double ms) { return reference > 0 ? ms / reference : 0; };
        // On a shared machine the CPU the GPU's threads spend is the steadier yardstick.
        const double cpuTimes = pass.cpu > 0 ? f.cpu / pass.cpu : 0;
        state.counters["mean_ms"] = f.mean;
        state.counters["p95_ms"] = f.p95;
        state.counters["cpu_ms"] = f.cpu;
        state.counters["reference_ms"] = reference;
        state.counters["mean_x"] = times(f.mean);
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("Rain on real glass on %u cores (LP_NUM_THREADS %s), renderer %s\n",
            std::thread::hardware_concurrency(), threads ? threads : "unset",
            reinterpret_cast<const char*>(bench::currentGL().glGetString(GL_RENDERER)));
        std::printf("Rain on real glass, %s, at %dx%d: mean %.2f ms (%.2fx), p95 %.2f ms (%.2fx), CPU %.2f ms (%.2fx) "
                    "a frame; still parts reused in %d of %d frames, %.0f drops a frame; preparation %.1f ms "
                    "(%.2fx); reference pass %.2f ms, CPU %.2f ms (the frame's CPU %.2fx its)\n",
            what, kWidth, kHeight, f.mean, times(f.mean), f.p95, times(f.p95), f.cpu, times(f.cpu), reused, frames,
            double(drops) / frames, preparation, times(preparation), reference, pass.cpu, cpuTimes);
    }
}

// Past the fade-in the record holds still: the still parts come from their picture.
void BM_RainGlassSteady(benchmark::State& state) { run(state, "still parts unchanged", 20); }
BENCHMARK(BM_RainGlassSteady)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// While the fog comes in the record changes every frame.
void BM_RainGlassChanging(benchmark::State& state) { run(state, "still parts changing", 0.5); }
BENCHMARK(BM_RainGlassChanging)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
