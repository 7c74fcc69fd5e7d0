// Snowfall at 1920x1080 on Mesa's llvmpipe: the wall time of one whole frame
// (record, GPU and glFinish; the 0.6 drawable), mean and 95th percentile
// after 10 warm-up frames, the process's CPU time a frame (llvmpipe's
// threads included), and the same in a shown window (upscale and present).
// Each figure is also given as a multiple of the effects' reference pass
// timed in the same run: one fetch of a 1920x1080 sRGB photo per pixel, with
// texture(), into an RGBA8 target of that size. Goals: mean <= 14 ms, p95
// <= 25 ms where that pass takes 3.5 ms; on another machine the same
// multiples (4 and 7.1).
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

#include "bench/effect_bench_support.h"
#include "core/manual_clock.h"
#include "effects/effect_clock.h"
#include "effects/effect_gpu.h"
#include "effects/effect_screen.h"
#include "effects/snowfall/snowfall_stage.h"
#include "platform/fake/manual_schedule.h"

namespace {

using namespace quillet;
using namespace quillet::bench;

void report(benchmark::State& state, const char* what, const Figures& f, const Figures& reference)
{
    reportAgainst(state, what, f, reference, " a frame");
    state.counters["cpu_x"] = f.cpu / reference.cpu;
}

QImage desktop()
{
    QImage photo(1920, 1080, QImage::Format_RGB32);
    photo.fill(QColor(120, 130, 150));
    return photo;
}

// A snowfall stage at 1920x1080 on a GPU of its own, on a clock moved by hand.
struct Snow {
    Snow() { application("snowfall_bench"); }

    // False (the benchmark skipped) when there is no GL or no stage.
    bool make(benchmark::State& state, SnowfallVeil::Backdrop backdrop = {})
    {
        gpu = EffectGPU::make(ShaderLibrary::standard());
        if (!gpu) {
            state.SkipWithError("no GL");
            return false;
        }
        reference = referencePass(*gpu);
        clock = std::make_unique<EffectClock>(manual.clock()->date());
        EffectScreen screen;
        screen.place = OverlayPlace::withPill(1920, 1080);
        stage = SnowfallStage::make(*gpu, screen, *clock, {}, std::move(backdrop), {manual.schedule(), manual.clock()});
        if (!stage) {
            state.SkipWithError("no snowfall");
            return false;
        }
        return true;
    }

    // Well into the show: the veil has grown and the snow settles.
    void start()
    {
        stage->start();
        manual.clock()->advance(Duration::seconds(200));
    }

    Figures frames()
    {
        return timeFrames([&](int) {
            manual.clock()->advance(Duration::milliseconds(33));
            stage->shader().renderFrame();
            currentGL().glFinish();
        });
    }

    std::unique_ptr<EffectGPU> gpu;
    Figures reference;
    ManualSchedule manual;
    std::unique_ptr<EffectClock> clock;
    std::shared_ptr<SnowfallStage> stage;
};

// range(0): 0 the dark frost, 1 over a photo with a compositor, 2 over a
// photo without one.
void BM_SnowfallOffscreen(benchmark::State& state)
{
    Snow snow;
    SnowfallVeil::Backdrop backdrop;
    if (state.range(0) > 0)
        backdrop = {desktop(), state.range(0) == 2};
    if (!snow.make(state, std::move(backdrop)))
        return;
    snow.start();
    for (auto _ : state) {
        const Figures f = snow.frames();
        report(state, state.range(0) == 0 ? "snowfall, frost" : state.range(0) == 1 ? "snowfall, photo" : "snowfall, photo, opaque",
            f, snow.reference);
    }
    snow.stage->stop();
}
BENCHMARK(BM_SnowfallOffscreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in a shown window of 1920x1080: the drawable's upscale and the
// present on top.
void BM_SnowfallInAWindow(benchmark::State& state)
{
    Snow snow;
    if (!snow.make(state))
        return;
    auto& stage = snow.stage;
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(&overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage->view());
    overlay.setGeometry(0, 0, 1920, 1080);
    overlay.show();
    for (int i = 0; i < 500 && !stage->shader().window()->isExposed(); ++i)
        spin(10);
    snow.start();
    for (auto _ : state) {
        const Figures f = snow.frames();
        report(state, "snowfall in a window", f, snow.reference);
    }
    stage->stop();
    layout->removeWidget(stage->view());
    stage->view()->setParent(nullptr);
}
BENCHMARK(BM_SnowfallInAWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
