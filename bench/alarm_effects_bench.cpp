// What a frame of the alarms and the drawn ripple costs at 1920x1080 on
// Mesa's llvmpipe: 120 frames after 10 warm-up frames, offscreen, with the
// mean and 95th-percentile wall time and the process's CPU time a frame (the
// rasteriser's threads included). Each run also times the effects'
// reference pass, one fetch of a 1920x1080 sRGB photo per pixel with
// texture() into an RGBA8 target of that size, and gives every figure as a
// multiple of it too, so that machines of other sizes compare. The GL
// effects draw at half size; "with blit" adds the stretch to the screen's
// pixels that a window's frame adds. Draws on the display in DISPLAY, or on
// an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench/effect_bench_support.h"
#include "effects/drawnripple/drawn_ripple_view.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/lighthouse/lighthouse_surface.h"
#include "effects/redalert/red_alert_surface.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

GLuint makeTexture(QOpenGLFunctions_3_3_Core& gl, int width, int height, const void* pixels)
{
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GLuint makeTarget(QOpenGLFunctions_3_3_Core& gl, GLuint texture)
{
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

void report(benchmark::State& state, const Figures& effect, const Figures& reference, double goalMS,
    const char* prefix = "")
{
    const std::string p(prefix);
    state.counters[p + "mean_ms"] = effect.mean;
    state.counters[p + "p95_ms"] = effect.p95;
    state.counters[p + "cpu_ms"] = effect.cpu;
    state.counters[p + "mean_x"] = effect.mean / reference.mean;
    state.counters[p + "p95_x"] = effect.p95 / reference.mean;
    state.counters[p + "cpu_x"] = effect.cpu / reference.cpu;
    if (p.empty()) {
        state.counters["ref_ms"] = reference.mean;
        state.counters["ref_cpu_ms"] = reference.cpu;
        // The goal, measured where the reference takes about 3.5 ms.
        state.counters["goal_x"] = goalMS / 3.5;
    }
}

EffectScreen screen1080p()
{
    EffectScreen screen;
    screen.displayID = 1;
    screen.place = OverlayPlace::withPill(kWidth, kHeight);
    return screen;
}

// The stretch a window's frame adds to a GL effect: its half-size drawable
// to 1080p, linear, as the shader surface blits it.
std::optional<Figures> stretchPass(EffectGPU& gpu, QSize drawable)
{
    if (!gpu.makeCurrent())
        return std::nullopt;
    auto& gl = currentGL();
    const GLuint half = makeTexture(gl, drawable.width(), drawable.height(), nullptr);
    const GLuint halfTarget = makeTarget(gl, half);
    const GLuint full = makeTexture(gl, kWidth, kHeight, nullptr);
    const GLuint fullTarget = makeTarget(gl, full);
    const Figures figures = timeFrames([&](int) {
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, halfTarget);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fullTarget);
        gl.glBlitFramebuffer(0, 0, drawable.width(), drawable.height(), 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
            GL_LINEAR);
        gl.glFinish();
    });
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &halfTarget);
    gl.glDeleteFramebuffers(1, &fullTarget);
    gl.glDeleteTextures(1, &half);
    gl.glDeleteTextures(1, &full);
    return figures;
}

struct Made {
    std::shared_ptr<void> owner;
    ShaderEffectSurface* surface = nullptr;
};
using Make = std::function<Made(EffectGPU&, ManualSchedule&, EffectClock&)>;

// A shader surface's frames at a time moving 1/30 s a frame, each waited for.
void benchShaderSurface(benchmark::State& state, double goalMS, const Make& make)
{
    application("alarm_effects_bench");
    auto gpu = EffectGPU::make(ShaderLibrary::standard());
    const Figures reference = gpu ? referencePass(*gpu) : Figures {};
    if (reference.mean <= 0) {
        state.SkipWithError("no GL");
        return;
    }
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    const Made made = make(*gpu, manual, clock);
    if (!made.surface) {
        state.SkipWithError("no surface");
        return;
    }
    ShaderEffectSurface& surface = *made.surface;
    surface.start();
    Figures drawn;
    for (auto _ : state)
        drawn = timeFrames([&](int) {
            manual.clock()->advance(Duration::fromSeconds(1.0 / 30));
            surface.renderFrame();
            currentGL().glFinish();
        });
    surface.stop();
    report(state, drawn, reference, goalMS);
    if (const auto stretch = stretchPass(*gpu, surface.size())) {
        const Figures withStretch {drawn.mean + stretch->mean, drawn.p95 + stretch->p95, drawn.cpu + stretch->cpu};
        report(state, withStretch, reference, goalMS, "blit_");
    }
}

void BM_Lighthouse(benchmark::State& state)
{
    const bool still = state.range(0) != 0;
    benchShaderSurface(state, 9, [still](EffectGPU& gpu, ManualSchedule& manual, EffectClock& clock) {
        auto surface = LighthouseSurface::make(gpu, LighthouseSurface::makePipeline(gpu), screen1080p(), clock, still,
            {manual.schedule(), manual.clock()});
        return Made {surface, surface.get()};
    });
}
BENCHMARK(BM_Lighthouse)->ArgName("still")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DrawnRipple(benchmark::State& state)
{
    const bool still = state.range(0) != 0;
    benchShaderSurface(state, 9, [still](EffectGPU& gpu, ManualSchedule& manual, EffectClock& clock) {
        std::shared_ptr<DrawnRippleView> view = DrawnRippleView::make(gpu, DrawnRippleView::makePipeline(gpu),
            screen1080p(), clock, still, {manual.schedule(), manual.clock()});
        return Made {view, view ? &view->surface() : nullptr};
    });
}
BENCHMARK(BM_DrawnRipple)->ArgName("still")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Red alert as its window's backing store sees it: cleared, then painted.
void BM_RedAlert(benchmark::State& state)
{
    application("alarm_effects_bench");
    EffectGPU* gpu = EffectGPU::shared();
    const Figures reference = gpu ? referencePass(*gpu) : Figures {};
    if (reference.mean <= 0) {
        state.SkipWithError("no GL for the reference pass");
        return;
    }
    ManualSchedule manual;
    EffectClock clock(manual.clock()->date());
    const auto madeAt = std::chrono::steady_clock::now();
    auto surface =
        RedAlertSurface::make(screen1080p(), clock, state.range(0) != 0, {manual.schedule(), manual.clock()});
    QImage backing(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    {
        // The first paint stretches the glow once.
        clock.setStart(manual.clock()->date().plusSeconds(-3));
        backing.fill(Qt::transparent);
        QPainter painter(&backing);
        surface->paint(painter);
    }
    const double makeMS = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - madeAt).count();
    surface->start();
    Figures painted;
    for (auto _ : state)
        painted = timeFrames([&](int) {
            manual.clock()->advance(Duration::fromSeconds(1.0 / 30));
            backing.fill(Qt::transparent);
            QPainter painter(&backing);
            surface->paint(painter);
        });
    surface->stop();
    report(state, painted, reference, 11);
    state.counters["pictures_ms"] = makeMS;
}
BENCHMARK(BM_RedAlert)->ArgName("still")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
