// The painted rain on glass at 1920x1080: the time and CPU a frame takes in
// our process once the fade-in is over and while it runs (the picture
// brought to the frame's moment, painted into its window and flushed to the
// X server), after 10 warm-up frames, 120 frames each. Every figure is also
// given as a multiple of a reference pass drawn in the same run: one fetch
// of a photo per pixel into an RGBA8 target of the same size on the GPU.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <random>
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

// One fetch of a photo per pixel into an RGBA8 target, in ms a pass.
double referencePass()
{
    static double ms = -1;
    if (ms >= 0)
        return ms;
    ms = 0;
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu || !gpu->makeCurrent())
        return ms;
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    QOpenGLShaderProgram program;
    program.addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
out vec2 position;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    position = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})");
    program.addShaderFromSourceCode(QOpenGLShader::Fragment, R"(#version 330 core
uniform sampler2D photo;
in vec2 position;
out vec4 colour;
void main() { colour = texture(photo, position); })");
    if (!program.link())
        return ms;
    std::vector<unsigned char> noise(std::size_t(kWidth) * kHeight * 4);
    std::mt19937 random(7);
    for (auto& byte : noise)
        byte = static_cast<unsigned char>(random());
    GLuint textures[2] = {};
    GLuint target = 0, vertexArray = 0;
    gl.glGenTextures(2, textures);
    for (int i = 0; i < 2; ++i) {
        gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
            i == 0 ? noise.data() : nullptr);
    }
    gl.glGenFramebuffers(1, &target);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    gl.glViewport(0, 0, kWidth, kHeight);
    program.bind();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    program.setUniformValue("photo", 0);
    std::vector<double> passes;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        gl.glFinish();
        const auto started = std::chrono::steady_clock::now();
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        gl.glFinish();
        if (i >= kWarmUp)
            passes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    program.release();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteFramebuffers(1, &target);
    gl.glDeleteTextures(2, textures);
    ms = std::accumulate(passes.begin(), passes.end(), 0.0) / double(passes.size());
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
