// Code rain and fireflies on Mesa's llvmpipe at 1920x1080, offscreen: 120
// frames after 10 warm-up frames, each drawn and finished on the GPU, with
// the mean and 95th percentile wall time and the process's CPU time a frame;
// beside them a reference pass (one fetch of a photo per pixel into an RGBA8
// target of the same size) and every figure as a multiple of it, so that the
// figures compare across machines. Also the glyph atlas's drawing, which runs
// on a worker thread during the scene's preparation.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <chrono>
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

const QByteArray kFetch = R"(#version 330 core
uniform sampler2D texture0;
out vec4 colour;
void main() { colour = texelFetch(texture0, ivec2(gl_FragCoord.xy), 0); }
)";

// One fetch of a photo per pixel into an RGBA8 target at 1920x1080.
const Figures& reference()
{
    static const Figures figures = [] {
        EffectGPU* gpu = EffectGPU::shared();
        if (!gpu || !gpu->makeCurrent())
            return Figures {};
        ShaderLibrary library = ShaderLibrary::standard();
        library.add("benchFetch", ShaderLibrary::Stage::fragment, kFetch);
        auto built = EffectGPU::build("effectVertex", "benchFetch", library, EffectPixelFormat::rgba8, EffectBlend::none);
        if (!built)
            return Figures {};
        const EffectPipeline pipeline = std::move(built).value();
        constexpr int w = 1920, h = 1080;
        std::vector<unsigned char> photo(std::size_t(w) * h * 4);
        for (std::size_t i = 0; i < photo.size(); ++i)
            photo[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
        GLuint textures[2] = {};
        gl().glGenTextures(2, textures);
        for (int i = 0; i < 2; ++i) {
            gl().glBindTexture(GL_TEXTURE_2D, textures[i]);
            gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, i ? nullptr : photo.data());
        }
        GLuint target = 0, vertexArray = 0;
        gl().glGenFramebuffers(1, &target);
        gl().glBindFramebuffer(GL_FRAMEBUFFER, target);
        gl().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
        gl().glGenVertexArrays(1, &vertexArray);
        gl().glBindVertexArray(vertexArray);
        gl().glViewport(0, 0, w, h);
        gl().glActiveTexture(GL_TEXTURE0);
        gl().glBindTexture(GL_TEXTURE_2D, textures[0]);
        pipeline.use(gl());
        const Figures f = timeFrames([](int) {
            gl().glDrawArrays(GL_TRIANGLES, 0, 3);
            gl().glFinish();
        });
        gl().glBindVertexArray(0);
        gl().glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().glDeleteVertexArrays(1, &vertexArray);
        gl().glDeleteFramebuffers(1, &target);
        gl().glDeleteTextures(2, textures);
        return f;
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

// Each frame 1/30 s after the one before, from `from` seconds into the show.
template <class Surface>
void runSurface(benchmark::State& state, ManualSchedule& manual, Surface& surface, EffectClock& clock, double from)
{
    clock.setStart(manual.clock()->date().plusSeconds(-from));
    surface.start();
    Figures f;
    for (auto _ : state) {
        f = timeFrames([&](int) {
            manual.clock()->advance(Duration::milliseconds(33));
            surface.shader().renderFrame();
            gl().glFinish();
        });
    }
    surface.stop();
    report(state, f);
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
    runSurface(state, manual, *surface, clock, 20);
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
    runSurface(state, manual, *surface, clock, 80);
}
BENCHMARK(BM_FirefliesAt1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
