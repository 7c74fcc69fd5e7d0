// The photo effects at 1920x1080 on the machine's GL (Mesa's llvmpipe here),
// offscreen: 120 frames after 10 warm-up ones, each drawn and waited for,
// giving the frame's mean and p95 and the main thread's CPU time, the
// preparation (photo upload, noise bake), and the effects' reference pass
// (one fetch of a 1920x1080 sRGB photo per pixel, with texture(), into an
// RGBA8 target) timed after each of those frames and back to back, with
// every figure also as a multiple of its mean between the frames. Draws on
// the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/effect_bench_support.h"
#include "effects/cloudyfog/cloudy_fog_gpu.h"
#include "effects/cloudyfog/cloudy_fog_noise.h"
#include "effects/cloudyfog/cloudy_fog_surface.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/realripple/real_ripple_surface.h"
#include "effects/shader_effect_surface.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kWarmUp = 10, kFrames = 120, kReferenceAlone = 30;

QApplication& application()
{
    // The effects' own frame statistics lines at stop.
    setenv("QT_LOGGING_RULES", "com.quillet.app.effects.info=true", 1);
    return bench::application("photo_effects_bench");
}

QOpenGLFunctions_3_3_Core& gl()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

double threadCPUms()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
    double mean = 0, p95 = 0, cpu = 0;
    // The reference pass's mean over the same frames, and back to back
    // after the warm-up, as a check on the first.
    double reference = 0, referenceAlone = 0;
};

// Frames of `draw`, each waited for with glFinish, each followed by one
// reference pass: the machine is shared, and a load that comes and goes
// then weighs on both alike.
Figures timeFrames(const std::function<void(int)>& draw, bench::ReferencePass& reference)
{
    Figures f;
    std::vector<double> times;
    double cpu = 0, referenceTotal = 0;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const double cpu0 = threadCPUms();
        const double t0 = bench::nowMS();
        draw(i);
        gl().glFinish();
        const double ms = bench::nowMS() - t0;
        const double cpuMS = threadCPUms() - cpu0;
        // The second of two: the first would pay for caches the frame took.
        reference.draw();
        const double referenceMS = reference.draw();
        if (i == kWarmUp - 1) {
            for (int k = 0; k < kReferenceAlone; ++k)
                f.referenceAlone += reference.draw() / kReferenceAlone;
        }
        if (i < kWarmUp)
            continue;
        times.push_back(ms);
        cpu += cpuMS;
        referenceTotal += referenceMS;
    }
    for (double t : times)
        f.mean += t;
    f.mean /= double(times.size());
    std::sort(times.begin(), times.end());
    f.p95 = times[std::size_t(std::ceil(0.95 * double(times.size()))) - 1];
    f.cpu = cpu / double(times.size());
    f.reference = referenceTotal / double(times.size());
    return f;
}

EffectGPU& benchGPU()
{
    static std::unique_ptr<EffectGPU> gpu = EffectGPU::make(ShaderLibrary::standard());
    return *gpu;
}

void report(benchmark::State& state, const char* name, const Figures& f, double preparationMS)
{
    const double reference = f.reference;
    auto times = [&](double ms) { return reference > 0 ? ms / reference : 0; };
    state.counters["mean_ms"] = f.mean;
    state.counters["p95_ms"] = f.p95;
    state.counters["cpu_ms"] = f.cpu;
    state.counters["prepare_ms"] = preparationMS;
    state.counters["reference_ms"] = reference;
    state.counters["mean_x"] = times(f.mean);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%s on %u cores (LP_NUM_THREADS %s), renderer %s\n", name, std::thread::hardware_concurrency(),
        threads ? threads : "unset", reinterpret_cast<const char*>(gl().glGetString(GL_RENDERER)));
    std::printf("%s at %dx%d: mean %.2f ms (%.2fx), p95 %.2f ms (%.2fx), main-thread CPU %.2f ms (%.2fx) a frame; "
                "preparation %.1f ms (%.2fx); reference pass %.2f ms between the frames (%.2f ms back to back, "
                "mean %.2fx of that)\n",
        name, kWidth, kHeight, f.mean, times(f.mean), f.p95, times(f.p95), f.cpu, times(f.cpu), preparationMS,
        times(preparationMS), reference, f.referenceAlone, f.referenceAlone > 0 ? f.mean / f.referenceAlone : 0);
}

// The ms since `t0`, once the GPU has done all it was given.
double finishedSince(EffectGPU& gpu, double t0)
{
    gpu.makeCurrent();
    gl().glFinish();
    return bench::nowMS() - t0;
}

// One measured run: its reference pass, a clock moved by hand and a
// 1920x1080 screen with the pill.
struct Run {
    explicit Run(EffectGPU& gpu)
        : reference(gpu)
    {
        screen.place = OverlayPlace::withPill(kWidth, kHeight);
    }

    // Starts `surface`, times its frames `fps` a second apart, and stops it.
    template <class Surface>
    Figures frames(Surface& surface, double fps)
    {
        surface.start();
        const Figures f = timeFrames([&](int) {
            manual.clock()->advance(Duration::fromSeconds(1.0 / fps));
            surface.shader().renderFrame();
        }, reference);
        surface.stop();
        return f;
    }

    bench::ReferencePass reference;
    ManualSchedule manual;
    EffectClock clock {manual.clock()->date()};
    EffectScreen screen;
};

void BM_RealRipple(benchmark::State& state)
{
    application();
    EffectGPU& gpu = benchGPU();
    const QImage photo = bench::screenPhoto();
    for (auto _ : state) {
        Run run(gpu);
        const double t0 = bench::nowMS();
        auto surface = RealRippleSurface::make(gpu, run.screen, run.clock, photo, {},
            {run.manual.schedule(), run.manual.clock()});
        const double preparation = finishedSince(gpu, t0);
        if (!surface) {
            state.SkipWithError("no surface");
            return;
        }
        const Figures f = run.frames(*surface, 60);
        report(state, "Real ripple", f, preparation);
    }
}
BENCHMARK(BM_RealRipple)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fog over a photo, with the preset this machine's renderer gets.
void BM_CloudyFog(benchmark::State& state)
{
    application();
    EffectGPU& gpu = benchGPU();
    const QImage photo = bench::screenPhoto();
    auto fog = CloudyFogGPU::make(gpu);
    if (!fog) {
        state.SkipWithError("no fog programs");
        return;
    }
    for (auto _ : state) {
        Run run(gpu);
        run.clock.setStart(run.manual.clock()->date().plusSeconds(-20));
        const double t0 = bench::nowMS();
        auto noise = CloudyFogNoise::make(gpu, 12345);
        const double baked = finishedSince(gpu, t0);
        auto surface = noise ? CloudyFogSurface::make(*fog, run.screen, run.clock, noise, photo, false,
                                   {run.manual.schedule(), run.manual.clock()})
                             : nullptr;
        const double preparation = finishedSince(gpu, t0);
        if (!surface) {
            state.SkipWithError("no surface");
            return;
        }
        const Figures f = run.frames(*surface, 30);
        const FogSize march = surface->renderer().marchSize();
        std::printf("Cloudy fog march %dx%d, %d steps, %.0f fps preset; noise %.1f ms, photo and pyramid %.1f ms\n",
            march.width, march.height, surface->renderer().steps(), double(fog->quality().fps), baked,
            preparation - baked);
        report(state, "Cloudy fog", f, preparation);
    }
}
BENCHMARK(BM_CloudyFog)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
