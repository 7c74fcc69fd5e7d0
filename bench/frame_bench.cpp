// The GPU frame plumbing on Mesa's llvmpipe: what the blur costs at
// 1920x1080 (the CPU's time to record both passes, and the GPU's time for
// them), and the frame rate a paced shader surface reaches at 30 and 60 fps.
// Draws on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/effect_bench_support.h"
#include "effects/effect_clock.h"
#include "effects/effect_frames.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/gl_frame_queue.h"
#include "effects/shader_effect_surface.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

// Each iteration records both blur passes into one frame, commits it and waits for the GPU. The
// CPU times are summed by hand and averaged at the end, while the GPU time comes from the frame
// statistics.
void BM_BlurAt1080p(benchmark::State& state)
{
    application("frame_bench");
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu || !gpu->makeCurrent()) {
        state.SkipWithError("no GL");
        return;
    }
    auto& gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    constexpr int w = 1920, h = 1080;
    GLuint textures[3] = {};
    GLuint targets[3] = {};
    gl.glGenTextures(3, textures);
    gl.glGenFramebuffers(3, targets);
    for (int i = 0; i < 3; ++i) {
        gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, targets[i]);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
        // Storage made from a null pointer has undefined contents, so each texture is cleared to a
        // known colour through its own framebuffer.
        const GLfloat grey[4] = {0.5f, 0.25f, 0.125f, 1};
        gl.glClearBufferfv(GL_COLOR, 0, grey);
    }
    GLuint vertexArray = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    // The core profile refuses to draw without a vertex array bound, even one with no attributes.
    gl.glBindVertexArray(vertexArray);
    EffectFrames frames("Blur bench", GLFrameQueue::make(), gpu->uploadDevice(), gpu->uniformAlignment());
    // Copied to the uniform buffer as it lies in memory, 16 bytes, so the order and size of the
    // fields are part of what the blur program reads.
    struct BlurParameters {
        float sigma;
        std::int32_t radius, sourceLevel, axis;
    };
    const float sigma = float(state.range(0));
    // Three sigmas rounded up, and at least 1: sigma 2 gives radius 6, sigma 8 gives 24.
    const std::int32_t radius = std::max(1, int(std::ceil(3 * sigma)));
    double encodeMS = 0;
    double drawMS = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto frame = frames.beginFrame();
        if (!frame) {
            state.SkipWithError("frame skipped");
            break;
        }
        // Axis 0 reads textures[0] and writes textures[1]; axis 1 reads textures[1] and writes
        // textures[2]. Three textures mean that no pass samples the one it draws into, which GL
        // leaves undefined, and that the source stays unchanged for the next iteration.
        for (std::int32_t axis = 0; axis < 2; ++axis) {
            EffectArgumentTable table;
            table.setAddress(*frame->uploads->uploadOne(BlurParameters {sigma, radius, 0, axis}), 0);
            table.setTexture(textures[axis], 0);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, targets[axis + 1]);
            gl.glViewport(0, 0, w, h);
            table.apply(gl);
            gpu->blur().use(gl);
            gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Taken before the commit, so record_ms covers beginning the frame and issuing the draws,
        // and encode_ms covers the commit as well.
        const auto recorded = std::chrono::steady_clock::now();
        frames.commit(frame->number);
        drawMS += std::chrono::duration<double, std::milli>(recorded - started).count();
        encodeMS += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // One frame at a time, so that each GPU time is the blur's alone.
        gl.glFinish();
        frames.poll();
    }
    const EffectFrameStats stats = frames.stats()->read();
    state.counters["encode_ms"] = encodeMS / double(state.iterations());
    state.counters["record_ms"] = drawMS / double(state.iterations());
    // The average over the frames the statistics counted, or 0 when they counted none.
    state.counters["gpu_ms"] = stats.frames ? stats.total / stats.frames : 0;
    state.counters["radius"] = radius;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    gl.glDeleteFramebuffers(3, targets);
    gl.glDeleteTextures(3, textures);
}
BENCHMARK(BM_BlurAt1080p)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The block is a single vec4, matching the four floats that recipe.draw uploads to slot 0.
const QByteArray kFlat = R"(#version 330 core
layout(std140) uniform Buffer0 { vec4 colour; } data;
in vec2 effectPosition;
out vec4 colour;
void main() { colour = data.colour * effectPosition.x; }
)";

// Shows a real window and lets the event loop pace it, then takes the frame rate from how far the
// surface's drawn() count moves in about three seconds.
void BM_PacedSurfaceAt1080p(benchmark::State& state)
{
    application("frame_bench");
    ShaderLibrary library = ShaderLibrary::standard();
    // The shader has to be in the library before the library is moved into the GPU, which is why
    // this bench makes its own instead of taking the shared one.
    library.add("benchFlat", ShaderLibrary::Stage::fragment, kFlat);
    auto gpu = EffectGPU::make(std::move(library));
    if (!gpu) {
        state.SkipWithError("no GL");
        return;
    }
    auto pipeline = gpu->makeRenderPipeline("effectVertex", "benchFlat", EffectPixelFormat::rgba16Float, EffectBlend::none);
    EffectClock clock(FrameLink::hostClock()->date());
    ShaderEffectSurface::Recipe recipe;
    recipe.name = "Bench";
    recipe.pipeline = pipeline;
    recipe.quality = {1, float(state.range(0))};
    recipe.draw = [](const ShaderFrame& frame, EffectFrame& begun, EffectArgumentTable& table) {
        // Red follows the fraction of the show's time, so 2.25 s gives 0.25 and successive frames
        // differ.
        const float colour[4] = {float(std::fmod(frame.time, 1.0)), 0.2f, 0.4f, 1};
        table.setAddress(*begun.uploads->upload(colour, sizeof colour), 0);
    };
    EffectScreen screen;
    screen.place = OverlayPlace::withPill(1920, 1080);
    auto surface = ShaderEffectSurface::make(*gpu, screen, clock, recipe);
    if (!surface) {
        state.SkipWithError("no surface");
        return;
    }
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(&overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface->view());
    overlay.setGeometry(0, 0, 1920, 1080);
    overlay.show();
    // Waits at most 500 * 10 ms, five seconds, and stops as soon as the window is exposed.
    for (int i = 0; i < 500 && !surface->window()->isExposed(); ++i)
        spin(10);
    double fps = 0;
    for (auto _ : state) {
        surface->start();
        spin(500); // settle
        // Counted from here, so frames drawn while settling stay out of the rate.
        const int before = surface->drawn();
        QElapsedTimer watch;
        watch.start();
        spin(3000);
        // Divides by the time measured, since spin can overrun: 93 frames in 3100 ms are 30 fps,
        // not 31.
        fps = (surface->drawn() - before) / (watch.elapsed() / 1000.0);
        state.counters["late_calls"] = surface->lateCallbacks();
        state.counters["skipped"] = surface->frames().skipped();
        state.counters["worst_record_ms"] = surface->worstEncodeMS();
        surface->stop();
    }
    state.counters["fps"] = fps;
    // Locals die in reverse order, so without this the overlay would go first and delete the
    // surface's view, its child, while the surface still existed.
    surface.reset();
}
// One iteration already spans about 3.5 seconds; the result to read is the fps counter, not the
// iteration's time.
BENCHMARK(BM_PacedSurfaceAt1080p)->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
