// The wildfire on this machine's GL (llvmpipe here) at 1920x1080 offscreen:
// 120 frames after 10 warm-up frames of the live fire well alight (mean, p95
// and the process's CPU time a frame, llvmpipe's threads included), one
// simulation step alone (a still run-ahead frame is 10 steps and nothing
// else), the flame pictures' read and unpack off the main thread, and where
// a live frame's time goes, pass by pass (WILDFIRE_BENCH_SHOT=file.png saves
// that frame, to compare renders before and after a change).
// Each figure is also given as a multiple of the effects' reference pass
// timed in the same run: one fetch of a 1920x1080 sRGB photo per pixel, with
// texture(), into an RGBA8 target of that size. The goals, on a 15-core
// machine where that pass takes about 3.5 ms: a frame at most 45 ms under the software preset (about 13x), a
// step at most 15 ms (4.3x), the flame load at most 120 ms (34x). The frames
// are timed a second time with one reference pass after each, which holds
// better when other work loads the machine during the run.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QTemporaryDir>
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/effect_bench_support.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_pipeline.h"
#include "effects/effect_screen.h"
#include "effects/wildfire/wildfire_flames.h"
#include "effects/wildfire/wildfire_gpu.h"
#include "effects/wildfire/wildfire_surface.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

struct Bench {
    std::unique_ptr<EffectGPU> gpu;
    std::unique_ptr<WildfireGPU> fire;
    Figures reference;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;

    Bench()
    {
        application("wildfire_bench");
        gpu = EffectGPU::make(ShaderLibrary::standard());
        if (!gpu)
            return;
        reference = referencePass(*gpu);
        fire = WildfireGPU::make(*gpu, WildfireGPU::machineQuality());
        clock = std::make_unique<EffectClock>(manual.clock()->date());
    }
    // The live fire 14 s in at the preset's rate, with its own flames or the
    // ready-made ones; none (the benchmark skipped) when it can't be made.
    std::shared_ptr<WildfireSurface> alight(benchmark::State& state, bool readyMade)
    {
        if (!fire) {
            state.SkipWithError("no wildfire programs");
            return nullptr;
        }
        std::vector<QImage> pages;
        if (readyMade) {
            const auto shipped = WildfireFlames::readResource();
            if (!shipped) {
                state.SkipWithError("no flame pictures in this build");
                return nullptr;
            }
            pages = *shipped;
        }
        auto lit = surface(false, pages);
        if (!lit) {
            state.SkipWithError("no wildfire surface");
            return nullptr;
        }
        const float fps = lit->renderer().fps();
        std::printf("wildfire preset: %s, %d pressure iterations, %.0f fps, %s\n", lit->renderer().gridText().c_str(),
            lit->renderer().iterations(), double(fps),
            lit->renderer().readyMadeFlames() ? "ready-made flames" : "its own flames");
        lit->start();
        const int frameMS = int(1000 / fps);
        for (int i = 0; i < int(14 * fps); ++i) {
            manual.clock()->advance(Duration::milliseconds(frameMS));
            lit->shader().renderFrame();
        }
        return lit;
    }
    std::shared_ptr<WildfireSurface> surface(bool still, std::vector<QImage> flames = {})
    {
        EffectScreen screen;
        screen.place = OverlayPlace::withPill(1920, 1080);
        WildfireSurface::Settings settings;
        settings.seed = 12345;
        settings.still = still;
        settings.flames = std::move(flames);
        return WildfireSurface::make(*fire, screen, *clock, settings, {manual.schedule(), manual.clock()});
    }
};

// The live fire 14 s in, at the preset's own rate, with its own flames or
// the ready-made ones.
void frames(benchmark::State& state, bool readyMade)
{
    Bench b;
    auto surface = b.alight(state, readyMade);
    if (!surface)
        return;
    const float fps = surface->renderer().fps();
    const int frameMS = int(1000 / fps);
    const auto frame = [&](int) {
        b.manual.clock()->advance(Duration::milliseconds(frameMS));
        surface->shader().renderFrame();
        currentGL().glFinish();
    };
    const char* what = readyMade ? "wildfire frame, ready-made flames" : "wildfire frame";
    for (auto _ : state) {
        const Figures f = timeFrames(frame);
        reportAgainst(state, what, f, b.reference);
        // The same frames again, each followed by a reference pass: a
        // multiple that holds under a load that changes during the run.
        ReferencePass reference(*b.gpu);
        reportInterleaved(state, what, interleave(reference, frame), "interleaved_x");
        const double busy = f.cpu / frameMS;
        std::printf("wildfire: main thread (with llvmpipe's threads) busy %.0f%% of a %d ms frame\n", busy * 100, frameMS);
        state.counters["busy_share"] = busy;
    }
    surface->stop();
}
void BM_WildfireFrame(benchmark::State& state) { frames(state, false); }
void BM_WildfireFrameWithFlames(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_WildfireFrameWithFlames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WildfireFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where a live frame's time goes: each pass finished on its own (so the sum
// is a little over a frame), the composite and what is drawn under it last.
void passes(benchmark::State& state, bool readyMade)
{
    Bench b;
    auto surface = b.alight(state, readyMade);
    if (!surface)
        return;
    const float fps = surface->renderer().fps();
    const int frameMS = int(1000 / fps);
    std::vector<std::pair<std::string, double>> totals;
    double mark = 0;
    auto add = [&](const std::string& name) {
        currentGL().glFinish();
        const double now = nowMS();
        auto at = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == name; });
        if (at == totals.end())
            totals.emplace_back(name, now - mark);
        else
            at->second += now - mark;
        mark = now;
    };
    surface->renderer().watchPasses([&](const char* name) { add(name); });
    for (auto _ : state) {
        const int frames = 60;
        for (int i = 0; i < frames; ++i) {
            b.manual.clock()->advance(Duration::milliseconds(frameMS));
            mark = nowMS();
            surface->shader().renderFrame();
            add("clear, embers and composite");
        }
        double sum = 0;
        for (const auto& [name, ms] : totals) {
            std::printf("wildfire pass %-28s %7.2f ms a frame (%.2fx reference)\n", name.c_str(), ms / frames,
                ms / frames / b.reference.mean);
            sum += ms / frames;
        }
        std::printf("wildfire passes in all %.2f ms a frame (%.2fx reference); reference pass %.2f ms\n", sum,
            sum / b.reference.mean, b.reference.mean);
        state.counters["sum_ms"] = sum;
    }
    // A look at the frame, to compare renders before and after a change.
    if (const char* shot = std::getenv("WILDFIRE_BENCH_SHOT"))
        surface->shader().readDrawable().save(QString::fromLocal8Bit(shot));
    surface->renderer().watchPasses({});
    surface->stop();
}
void BM_WildfirePasses(benchmark::State& state) { passes(state, false); }
void BM_WildfirePassesWithFlames(benchmark::State& state) { passes(state, true); }
BENCHMARK(BM_WildfirePassesWithFlames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WildfirePasses)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The still picture's run-ahead: 10 steps a frame and nothing else.
void BM_WildfireStep(benchmark::State& state)
{
    Bench b;
    if (!b.fire) {
        state.SkipWithError("no wildfire programs");
        return;
    }
    auto surface = b.surface(true);
    if (!surface) {
        state.SkipWithError("no wildfire surface");
        return;
    }
    surface->start();
    for (auto _ : state) {
        Figures f = timeFrames(
            [&](int) {
                b.manual.clock()->advance(Duration::milliseconds(100));
                surface->shader().renderFrame();
                currentGL().glFinish();
            },
            kWarmUp, 60);
        f.mean /= 10;
        f.p95 /= 10;
        f.cpu /= 10;
        reportAgainst(state, "wildfire simulation step", f, b.reference);
    }
    surface->stop();
}
BENCHMARK(BM_WildfireStep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four pages of 704x768 GL_RG8 noise, compressed as shipped, read and
// unpacked on a worker.
void BM_WildfireFlameLoad(benchmark::State& state)
{
    Bench b;
    QTemporaryDir dir;
    const int w = 704, h = 768, layers = 4;
    QByteArray file(68, '\0');
    auto put = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xff);
    };
    const char id[12] = {'\xAB', 'K', 'T', 'X', ' ', '1', '1', '\xBB', '\r', '\n', '\x1A', '\n'};
    std::memcpy(file.data(), id, 12);
    put(12, 0x04030201);
    put(28, WildfireFlameFile::rg8);
    put(36, w);
    put(40, h);
    put(48, layers);
    put(64, std::uint32_t(w * 2 * h * layers));
    QByteArray pixels(w * 2 * h * layers, '\0');
    std::uint32_t x = 1;
    for (char& c : pixels) {
        x = x * 1664525u + 1013904223u;
        c = char((x >> 24) & 0x3f); // soft noise: compresses like a picture, not like zeros
    }
    file += pixels;
    const QString path = dir.filePath(QStringLiteral("WildfireFlames.ktx.z"));
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(qCompress(file));
    }
    for (auto _ : state) {
        const Figures f = timeFrames(
            [&](int) {
                std::promise<bool> done;
                QThreadPool::globalInstance()->start([&] { done.set_value(WildfireFlames::readResource(path).has_value()); });
                done.get_future().get();
            },
            2, 10);
        reportAgainst(state, "wildfire flame load (off the main thread)", f, b.reference);
    }
}
BENCHMARK(BM_WildfireFlameLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
