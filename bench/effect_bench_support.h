// What the effect benches share: a QApplication on the display in DISPLAY or
// on an Xvfb of its own (with several monitors for the cover's), the frame timing (mean, 95th percentile and the
// process's CPU time a frame) and the reference pass the figures are given
// as multiples of.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <chrono>
#include <cstddef>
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

// The standard shaders with the reference pass's "benchReference" added.
ShaderLibrary libraryWithReference();

// One fetch of a 1920x1080 photo per pixel into an RGBA8 target of that
// size; `gpu` must have been made from libraryWithReference().
Figures referencePass(EffectGPU& gpu);

} // namespace quillet::bench
