// What the intro's pictures cost: one backdrop frame at the two window sizes
// (goal 3 ms), the mascot (goal 0.1 ms at its page size), one page change in
// the view (goal 16 ms), the blur's windows made from a 1080p photo (goal
// 20 ms a screen) and one frame of its ramp (goal 3 ms), all offscreen on the
// processor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "bench/offscreen_application.h"
#include "core/intro_beats.h"
#include "core/manual_clock.h"
#include "intro/intro_backdrop.h"
#include "intro/intro_blur.h"
#include "intro/intro_mascot.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"

namespace {

void ensureApplication()
{
    quillet::bench::offscreenApplication("intro_bench", quillet::bench::Platform::offscreen);
}

// Width, height, dense, keys glow on (1) or off (0).
void BM_BackdropFrame(benchmark::State& state)
{
    ensureApplication();
    quillet::IntroBackdrop backdrop;
    QImage image(int(state.range(0)), int(state.range(1)), QImage::Format_ARGB32_Premultiplied);
    quillet::IntroBackdrop::Frame frame;
    frame.dark = true;
    frame.dense = double(state.range(2));
    frame.keysGlow = double(state.range(3));
    for (auto _ : state) {
        frame.t += 1.0 / 30;
        backdrop.paint(image, frame);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BackdropFrame)
    ->Args({600, 384, 0, 0})
    ->Args({600, 384, 0, 1})
    ->Args({760, 560, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The welcome page's 90-point mascot, at pixel ratio 1 and 2.
void BM_Mascot(benchmark::State& state)
{
    ensureApplication();
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30;
        benchmark::DoNotOptimize(quillet::IntroMascot::render(int(state.range(0)), quillet::IntroMascotMotion::pose(t)));
    }
}
BENCHMARK(BM_Mascot)->Arg(90)->Arg(180)->Unit(benchmark::kMicrosecond);

// A page change: the old page goes, the new one is built, laid out and drawn
// over the backdrop.
void BM_PageChange(benchmark::State& state)
{
    ensureApplication();
    quillet::IntroState intro(quillet::IntroStep::welcome, true);
    quillet::IntroEnvironment environment;
    environment.clock = std::make_shared<quillet::ManualClock>();
    environment.schedule = [](quillet::Duration, quillet::Duration, std::function<void()>) {};
    quillet::IntroView view(intro, {}, environment);
    view.resize(600, 384);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const quillet::IntroStep steps[] = {quillet::IntroStep::breakTimer, quillet::IntroStep::carryOn,
        quillet::IntroStep::playKeys, quillet::IntroStep::welcome};
    std::size_t i = 0;
    for (auto _ : state) {
        intro.setStep(steps[i++ % 4]);
        view.render(&image);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

QImage screenPhoto()
{
    QImage photo(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF));
    return photo;
}

// The quarter-size blur and its one upscale, with the window it goes in.
void BM_BlurCover(benchmark::State& state)
{
    ensureApplication();
    const QImage photo = screenPhoto();
    quillet::IntroBlur blur;
    for (auto _ : state)
        blur.cover({{QRect(0, 0, 1920, 1080), photo, 1}}, false);
}
BENCHMARK(BM_BlurCover)->Unit(benchmark::kMillisecond);

// One step of the blur's ramp as a window paints it.
void BM_BlurFrame(benchmark::State& state)
{
    ensureApplication();
    const QImage photo = screenPhoto();
    const QImage blurred = photo.scaled(480, 270).scaled(1920, 1080);
    double amount = 0;
    for (auto _ : state) {
        amount = amount >= 1 ? 0 : amount + 0.03;
        benchmark::DoNotOptimize(quillet::IntroBlur::render(photo, blurred, amount, false));
    }
}
BENCHMARK(BM_BlurFrame)->Unit(benchmark::kMillisecond);

} // namespace
