// What the effect benches share: a QApplication on the display in DISPLAY or
// on an Xvfb of its own (with several monitors for the cover's), the frame timing (mean, 95th percentile and the
// process's CPU time a frame) and the one reference pass the figures are
// given as multiples of, back to back or between an effect's frames.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <set>
#include <vector>

#include "effects/effect_gpu.h"

namespace quillet::bench {

constexpr int kWarmUp = 10;
constexpr int kFrames = 120;

// Made once; `name` is the program's name for the whole run.
QApplication& application(const char* name);
// Made once, always on an Xvfb of its own: `monitors` 1920x1080 monitors side
// by side, the first the main one, over a desktop that is not black (so
// stills are blurred and not refused).
QApplication& monitorsApplication(const char* name, int monitors);

// Notes which of the objects it filters were painted.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
    std::set<QObject*> painted;
};

// The process's CPU time so far, llvmpipe's threads included.
double processCPUms();

QOpenGLFunctions_3_3_Core& currentGL();

// The steady clock, in milliseconds.
double nowMS();

// A 1920x1080 RGB32 stand-in for a screen's photo: squares of a light
// colour among gradients, so blurs and bends have edges to work on.
QImage screenPhoto();

// Runs the event loop for `ms` milliseconds.
void spin(int ms);

struct Figures {
    double mean = 0;
    double p95 = 0;
    double cpu = 0;
};

// frame(i) is called for `warmUp` frames untimed, then for `frames` timed.
template <class Frame>
Figures timeFrames(Frame&& frame, int warmUp = kWarmUp, int frames = kFrames)
{
    for (int i = 0; i < warmUp; ++i)
        frame(i);
    std::vector<double> times;
    const double cpuBefore = processCPUms();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame(warmUp + i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Figures f;
    f.cpu = (processCPUms() - cpuBefore) / frames;
    for (double t : times)
        f.mean += t / frames;
    std::sort(times.begin(), times.end());
    f.p95 = times[std::size_t(0.95 * double(times.size() - 1))];
    return f;
}

// The reference the effects' figures are given as multiples of: one fetch
// of a 1920x1080 photo per pixel into an RGBA8 target of that size, the
// photo in GL_SRGB8_ALPHA8 read with texture(), as the effects read their
// screen photos. Builds its own program, so any EffectGPU will do; destroy
// it before that GPU.
class ReferencePass {
public:
    explicit ReferencePass(EffectGPU& gpu);
    ~ReferencePass();
    ReferencePass(const ReferencePass&) = delete;
    ReferencePass& operator=(const ReferencePass&) = delete;

    // False when its program or textures could not be made; then every
    // figure is 0.
    bool ready() const { return pipeline_ && textures_[0] != 0; }
    // One pass, waited for, in ms. Drawn in the context current now when it
    // shares with the GPU's (an effect's own, so that no switch of contexts
    // lands in this figure or in the effect's next frame), else in the GPU's.
    double draw();
    // kWarmUp passes untimed, then `frames` timed back to back, in the GPU's
    // own context.
    Figures backToBack(int frames = kFrames);

private:
    struct Bound;

    EffectGPU& gpu_;
    std::shared_ptr<EffectPipeline> pipeline_;
    // The photo and the target.
    GLuint textures_[2] = {};
};

// The back-to-back figures of a reference pass made for them; all 0 without GL.
Figures referencePass(EffectGPU& gpu);

// Prints `what`'s figures and the reference pass's, each also as a multiple
// of the pass's (`cpuNote` follows the CPU figure's "ms"), and gives them as
// the counters mean_ms, p95_ms, cpu_ms, reference_ms, mean_x and p95_x.
void reportAgainst(benchmark::State& state, const char* what, const Figures& f, const Figures& reference,
    const char* cpuNote = "");

struct Interleaved {
    // The frames' mean, and the mean of the reference passes between them.
    double mean = 0;
    double reference = 0;
};

// frame(i) `frames` times, each timed and followed by one reference pass:
// on a shared machine a load that comes and goes then weighs on both alike.
template <class Frame>
Interleaved interleave(ReferencePass& reference, Frame&& frame, int frames = kFrames)
{
    Interleaved r;
    for (int i = 0; i < frames; ++i) {
        const double start = nowMS();
        frame(i);
        r.mean += (nowMS() - start) / frames;
        r.reference += reference.draw() / frames;
    }
    return r;
}

// "<what>, interleaved with the reference pass: ..." and `counter` set to
// the frames' multiple of the passes between them; nothing without passes.
void reportInterleaved(benchmark::State& state, const char* what, const Interleaved& between, const char* counter);

} // namespace quillet::bench
