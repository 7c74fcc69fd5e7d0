// The cover melt of a 1920x1080 photo on Mesa's llvmpipe: the wall time of
// one whole copy (box passes, the Gaussian and glFinish), mean and slowest.
// Goal: <= 15 ms. Runs on the display in DISPLAY, or on an Xvfb of its own.
#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>

#include <chrono>
#include <vector>

#include "bench/effect_bench_support.h"
#include "effects/cover_melt.h"
#include "effects/effect_gpu.h"

namespace {

using namespace quillet;

void BM_CoverMelt1080(benchmark::State& state)
{
    bench::application("cover_melt_bench");
    EffectGPU* gpu = EffectGPU::shared();
    if (!gpu || !gpu->makeCurrent()) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
    // A photo with detail everywhere, so no pass is cheaper than on a screen.
    const int width = 1920;
    const int height = 1080;
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    GLuint photo = 0;
    gl->glGenTextures(1, &photo);
    gl->glBindTexture(GL_TEXTURE_2D, photo);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glFinish();

    double slowest = 0;
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto copy = CoverMelt::melt(gpu, photo, {width, height}, 1);
        gl->glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(ms / 1000);
        if (!copy) {
            state.SkipWithError("the melt gave none");
            break;
        }
        gl->glDeleteTextures(1, &copy->texture);
        slowest = std::max(slowest, ms);
        total += ms;
        ++runs;
    }
    gl->glDeleteTextures(1, &photo);
    if (runs) {
        state.counters["mean_ms"] = total / double(runs);
        state.counters["slowest_ms"] = slowest;
        state.counters["goal_ms"] = 15;
    }
}
BENCHMARK(BM_CoverMelt1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
