// What the break cover's drawing costs: the plain blur's still of a
// 1920x1080 screen (our CPU Gaussian on the quarter-size copy), and the
// paint work of one second of a standing cover, when only the countdown
// changes and the controller writes the same words ten times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <chrono>

#include "bench/offscreen_application.h"
#include "cover/break_cover_backdrop.h"
#include "cover/break_cover_blur_photo.h"
#include "cover/break_cover_words.h"
#include "cover/break_cover_words_view.h"

namespace {

using namespace quillet;

QApplication& application()
{
    return bench::offscreenApplication("break_cover_bench");
}

// Something like a desktop: windows of flat colour with text-like noise.
QImage desktop(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 70, 110));
    QPainter painter(&image);
    QRandomGenerator random(7);
    for (int i = 0; i < 40; ++i) {
        const QRect window(random.bounded(width), random.bounded(height), 200 + random.bounded(800), 150 + random.bounded(600));
        painter.fillRect(window, QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        for (int line = window.top() + 10; line < window.bottom(); line += 18)
            painter.fillRect(window.left() + 8, line, random.bounded(window.width()), 9, Qt::black);
    }
    return image;
}

void BM_PlainBlurCpu(benchmark::State& state)
{
    const double scale = double(state.range(0));
    const QImage photo = desktop(int(1920 * scale), int(1080 * scale));
    for (auto _ : state) {
        auto blurred = BreakCoverBlurPhoto::blur(photo, 28, scale);
        benchmark::DoNotOptimize(blurred);
    }
    state.SetLabel(QStringLiteral("%1x%2, sigma %3 px").arg(photo.width()).arg(photo.height()).arg(28 * scale).toStdString());
}
BENCHMARK(BM_PlainBlurCpu)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One second of a settled cover on a 1920x1080 screen: ten ticks that write
// the same words and one countdown step. Reported as the share of one core.
void BM_StandingCoverSecond(benchmark::State& state)
{
    application();
    BreakCoverWords words;
    words.setLevels({1, 1, 1, 1, 1, 1, 1});
    words.setShowsQuote(true);
    words.setBreakSeconds(300);

    BreakCoverBackdrop backdrop(BreakCoverTone {}.colour(), false, BreakCoverBlurKind::plain);
    backdrop.resize(1920, 1080);
    if (auto still = BreakCoverBlurPhoto::blur(desktop(1920, 1080), 28, 1))
        backdrop.setPlain(*still);
    backdrop.setLevels(1, 0, 0.49);
    BreakCoverWordsView view(words, [] {}, &backdrop);
    view.resize(1920, 1080);
    backdrop.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    std::int64_t seconds = 300;
    double busyMs = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        for (int tick = 0; tick < 10; ++tick) {
            words.setLevels({1, 1, 1, 1, 1, 1, 1});
            words.setEscapeShown(true);
            QCoreApplication::processEvents();
        }
        // The countdown's step: a new text, as its schedule entry gives it.
        words.setBreakSeconds(--seconds);
        QCoreApplication::processEvents();
        busyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (seconds < 10)
            seconds = 300;
    }
    state.counters["core_percent"] = benchmark::Counter(busyMs / 10.0 / double(state.iterations()));
    state.SetLabel("share of one core = core_percent %");
}
BENCHMARK(BM_StandingCoverSecond)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The Gaussian alone, on the quarter-size copy of a 1920x1080 screen.
void BM_GaussianQuarter(benchmark::State& state)
{
    const QImage small = desktop(480, 270);
    for (auto _ : state) {
        QImage image = small;
        image.detach();
        quillet::BreakCoverBlurPhoto::gaussian(image, 7);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GaussianQuarter)->Unit(benchmark::kMillisecond);

} // namespace
