// Snowfall at 1920x1080 on Mesa's llvmpipe: the wall time of one whole frame
// (record, GPU and glFinish; the 0.6 drawable), mean and 95th percentile
// after 10 warm-up frames, the process's CPU time a frame (llvmpipe's
// threads included), and the same in a shown window (upscale and present).
// Each figure is also given as a multiple of a reference pass timed in the
// same run: one fetch of a photo per pixel into an RGBA8 target at
// 1920x1080. Goals: mean <= 14 ms, p95 <= 25 ms where that pass takes
// 3.5 ms; on another machine the same multiples (4 and 7.1).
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

#include "core/manual_clock.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/snowfall/snowfall_stage.h"
#include "platform/fake/manual_schedule.h"
#include "tests/support/private_display.h"

namespace {

using namespace quillet;

constexpr int kWarmUp = 10;
constexpr int kFrames = 120;

QApplication& application()
{
    static std::unique_ptr<testing::PrivateDisplay> display;
    static std::unique_ptr<QApplication> app;
    if (!app) {
        if (!std::getenv("DISPLAY")) {
            display = std::make_unique<testing::PrivateDisplay>(QStringLiteral("1920x1080x24"));
            setenv("DISPLAY", display->name().constData(), 1);
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "snowfall_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double processCPUms()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

QOpenGLFunctions_3_3_Core& currentGL()
{
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

struct Figures {
    double mean = 0;
    double p95 = 0;
    double cpu = 0;
};

template <class Frame>
Figures timeFrames(Frame&& frame)
{
    for (int i = 0; i < kWarmUp; ++i)
        frame(i);
    std::vector<double> times;
    const double cpuBefore = processCPUms();
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame(kWarmUp + i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Figures f;
    f.cpu = (processCPUms() - cpuBefore) / kFrames;
    for (double t : times)
        f.mean += t / kFrames;
    std::sort(times.begin(), times.end());
    f.p95 = times[std::size_t(0.95 * (times.size() - 1))];
    return f;
}

const QByteArray kReference = R"(#version 330 core
uniform sampler2D texture0;
in vec2 effectPosition;
out vec4 colour;
void main() { colour = texture(texture0, effectPosition); }
)";

// One fetch of a 1920x1080 photo per pixel into an RGBA8 target of that size.
Figures referencePass(EffectGPU& gpu)
{
    gpu.makeCurrent();
    auto& gl = currentGL();
    auto pipeline = gpu.makeRenderPipeline("effectVertex", "benchReference", EffectPixelFormat::rgba8, EffectBlend::none);
    QImage photo(1920, 1080, QImage::Format_RGBA8888);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    GLuint textures[2] = {};
    gl.glGenTextures(2, textures);
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1920, 1080, 0, GL_RGBA, GL_UNSIGNED_BYTE, photo.constBits());
    gl.glBindTexture(GL_TEXTURE_2D, textures[1]);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1920, 1080, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0, vertexArray = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    gl.glViewport(0, 0, 1920, 1080);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, textures[0]);
    pipeline->use(gl);
    const Figures f = timeFrames([&](int) {
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        gl.glFinish();
    });
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteTextures(2, textures);
    return f;
}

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
    ShaderLibrary library = ShaderLibrary::standard();
    library.add("benchReference", ShaderLibrary::Stage::fragment, kReference);
    return EffectGPU::make(std::move(library));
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
    application();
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
    application();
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
