// What a frame of the focus line costs on the raster backing store, in the
// effect window's 536 x 208 around a pill: one pulse frame (the still line
// from its cache under the spot's old and new boxes, then the spot), at
// scale 1 and 2 (goals 0.15 and 0.35 ms); one whole frame over the open
// island (goal 1 ms); and the still image drawn anew for a new outline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "bench/offscreen_application.h"
#include "core/pulse_line.h"
#include "notch/island_state.h"
#include "notch/outline_look_view.h"

namespace {

using namespace quillet;

QApplication& application()
{
    return bench::offscreenApplication("focus_line_bench");
}

const QSizeF kSize(536, 208);
const NotchGeometry kPill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 268, 0};

OutlineLookView::Setup setupOf(double openness, double scale)
{
    IslandState state(kPill, TimerDisplay::Ears::normal);
    state.setOpenness(openness);
    OutlineLookView::Setup setup;
    setup.look = OutlineLook::rainbow;
    setup.fraction = 1;
    setup.outline = IslandShape(state);
    setup.pulses = true;
    setup.glide = LineGlide::Run {1, std::nullopt};
    setup.scale = scale;
    return setup;
}

QImage backing(double scale)
{
    QImage image((kSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Frames 1/30 s apart with the spot on the line, as the clock would run them.
void BM_PulseFrame(benchmark::State& state)
{
    application();
    const double scale = double(state.range(0));
    OutlineLookView view;
    view.apply(setupOf(0, scale), kSize, 0);
    QImage image = backing(scale);
    const double period = PulseLine::period(view.pulse().length());
    double now = 100 * period + 1;
    for (auto _ : state) {
        now += 1 / 30.0;
        if (PulseLine::head(view.pulse().length(), now, PulseLine::Direction::forward) > view.line().lineLength())
            now += period - std::fmod(now, period) + 0.7; // back onto the line, as the clock sleeps
        const QRegion dirty = view.advance(now);
        QPainter painter(&image);
        painter.setClipRegion(dirty);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(dirty.boundingRect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        view.paint(painter, now);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PulseFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WholeFrameOpenIsland(benchmark::State& state)
{
    application();
    OutlineLookView view;
    view.apply(setupOf(1, 1), kSize, 0);
    QImage image = backing(1);
    double now = 1000;
    for (auto _ : state) {
        now += 1 / 30.0;
        view.advance(now);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paint(painter, now);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WholeFrameOpenIsland)->Unit(benchmark::kMillisecond);

void BM_NewOutline(benchmark::State& state)
{
    application();
    const double scale = double(state.range(0));
    OutlineLookView view;
    const OutlineLookView::Setup closed = setupOf(0, scale);
    const OutlineLookView::Setup open = setupOf(1, scale);
    double now = 0;
    bool flip = false;
    for (auto _ : state) {
        now += 1;
        flip = !flip;
        view.apply(flip ? open : closed, kSize, now);
    }
}
BENCHMARK(BM_NewOutline)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
