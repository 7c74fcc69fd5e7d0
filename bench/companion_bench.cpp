// What a companion costs the program: sampling its loop once, painting one
// frame into the ear, and how often the mascot wakes the frame clock in a
// minute. The whole program's idle cost with the companion on and off is
// bench/idle_cost.sh's "companion" case.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "core/companion_flip_book.h"
#include "notch/companion_view.h"
#include "notch/notch_frame_clock.h"

namespace {

using quillet::Companion;

// The frame clock's timer needs the application's event dispatcher.
void application()
{
    // Never destroyed: Qt's statics are gone by the time it would be.
    static QCoreApplication* app = [] {
        static int argc = 1;
        static char name[] = "companion_bench";
        static char* argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

void BM_SampleLoop(benchmark::State& state)
{
    const auto companion = Companion(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(quillet::CompanionFlipBook::loop(companion, 16));
    state.SetLabel(std::string(quillet::toString(companion)));
}
BENCHMARK(BM_SampleLoop)->DenseRange(0, 17)->Unit(benchmark::kMillisecond);

// One 16-pt frame at scale 2, as the ear paints it.
void BM_PaintFrame(benchmark::State& state)
{
    const auto companion = Companion(state.range(0));
    application();
    double now = 1000;
    quillet::NotchFrameClock clock([&] { return now; });
    quillet::CompanionView view(&clock, [] {});
    view.show(companion, QColor(195, 175, 254), true, 16, {});
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paint(painter, QRectF(0, 0, 16, 16));
        now += 1 / 15.0;
    }
    state.SetLabel(std::string(quillet::toString(companion)));
}
BENCHMARK(BM_PaintFrame)->DenseRange(0, 17)->Unit(benchmark::kMicrosecond);

// Frame-clock wakes a minute while live and in sight (repeats skipped).
void BM_WakesPerMinute(benchmark::State& state)
{
    const auto companion = Companion(state.range(0));
    application();
    int wakes = 0;
    for (auto _ : state) {
        double now = 1000;
        quillet::NotchFrameClock clock([&] { return now; });
        quillet::CompanionView view(&clock, [] {});
        view.show(companion, Qt::white, true, 16, {});
        // Each wake at the instant the timer was armed for.
        while (clock.armedFor() && *clock.armedFor() <= 1060) {
            now = std::max(now, *clock.armedFor());
            clock.tick();
        }
        wakes = clock.wakes();
    }
    state.counters["wakes_per_s"] = wakes / 60.0;
    state.SetLabel(std::string(quillet::toString(companion)));
}
BENCHMARK(BM_WakesPerMinute)->DenseRange(0, 17)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
