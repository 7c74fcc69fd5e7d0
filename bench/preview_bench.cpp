// What the settings pictures cost on the raster engine: one frame of each
// effect picture (moving, stand-in overlay over the small desktop), the
// random picture mid-fade and the chime tracks, at 160 x 100, 320 x 200 and
// 160 x 100 at scale 2 (goal: at most 2 ms at 160 x 100). Then a picker-like
// page of ten live 160 x 100 pictures and a 240 x 150 one on the window's
// ticker: its share of one core while visible (goal 20 %) and while hidden
// (goal 0 %: the ticker stops). Code rain and wildfire are also timed alone:
// code rain's moving frame, and the wildfire picture drawn afresh (goal: at
// most 3 ms at 160 x 100) and copied once kept.

// (goal 0 %: the ticker stops). The focus pictures: one frame of the island
// at a moment (398.6 x 58, live line and companion, scale 1 and 2), of the
// line and companion pictures at the three sizes (goal 2 ms), and the live
// timer journey on its ticker at 15 Hz (its share of one core, goal 5 %).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <vector>

#include "bench/offscreen_application.h"
#include "core/chime_sound.h"
#include "core/enum_names.h"
#include "platform/fake/fake_window_visibility.h"
#include "previews/code_rain_preview.h"
#include "previews/companion_preview_picture.h"
#include "previews/effect_preview_picture.h"
#include "previews/effect_preview_view.h"
#include "previews/fireflies_preview.h"
#include "previews/fog_preview.h"
#include "previews/lighthouse_preview.h"
#include "previews/line_preview_picture.h"
#include "previews/mini_desktop.h"
#include "previews/notch_moment_picture.h"
#include "previews/preview_clock.h"
#include "previews/preview_frame_cache.h"
#include "previews/preview_gl.h"
#include "previews/preview_ticker.h"
#include "previews/rain_preview.h"
#include "previews/random_preview_picture.h"
#include "previews/red_alert_preview.h"
#include "previews/ripple_preview.h"
#include "previews/snowfall_preview.h"
#include "previews/timer_journey_picture.h"
#include "previews/wildfire_preview.h"
#include "settings/chime_track.h"

namespace {

using namespace quillet;

QApplication& application()
{
    return bench::offscreenApplication("preview_bench");
}

struct Shape {
    int width, height;
    qreal scale;
};
const Shape kShapes[] = {{160, 100, 1}, {320, 200, 1}, {160, 100, 2}};

QImage backing(const Shape& s)
{
    QImage image(int(s.width * s.scale), int(s.height * s.scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s.scale);
    image.fill(Qt::transparent);
    return image;
}

void label(benchmark::State& state, const char* what, const Shape& s)
{
    state.SetLabel(std::string(what) + " " + std::to_string(s.width) + "x" + std::to_string(s.height) + "@"
        + std::to_string(int(s.scale)) + "x");
}

void BM_MiniDesktop(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    for (auto _ : state) {
        QPainter painter(&image);
        MiniDesktop().paint(painter, QRectF(0, 0, s.width, s.height));
    }
    label(state, "desktop", s);
}
BENCHMARK(BM_MiniDesktop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_EffectPicture(benchmark::State& state)
{
    application();
    const auto effect = EnumNames<ScreenEffect>::cases[std::size_t(state.range(0))].first;
    const Shape& s = kShapes[state.range(1)];
    const EffectPreviewPicture picture(effect, steadyPreviewNow());
    QImage image = backing(s);
    for (auto _ : state) {
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, s.width, s.height), {steadyPreviewNow(), true, false});
    }
    label(state, toString(effect).data(), s);
}
BENCHMARK(BM_EffectPicture)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1, 2}})->Unit(benchmark::kMillisecond);

// A picker's grid: twenty moving tiles at 160x100, every effect twice, the
// fixed ones (wildfire, real ripple) from the frame cache, drawn as one frame.
// On an X display (QT_QPA_PLATFORM=xcb) the ripple and fog tiles draw on GL.
void BM_TileGrid(benchmark::State& state)
{
    application();
    std::vector<EffectPreviewPicture> tiles;
    for (int copy = 0; copy < 2; ++copy)
        for (const auto& [effect, name] : EnumNames<ScreenEffect>::cases)
            tiles.emplace_back(effect, steadyPreviewNow());
    PreviewFrameCache cache;
    QImage image(4 * 168, 5 * 108, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const EffectPreviewPicture::Now now {steadyPreviewNow(), true, false};
        for (std::size_t i = 0; i < tiles.size(); ++i)
            tiles[i].paint(painter, QRectF(int(i % 4) * 168, int(i / 4) * 108, 160, 100), now, &cache);
    }
    state.SetLabel(PreviewGL::shared() ? "20 tiles 160x100, GL" : "20 tiles 160x100, no GL");
}
BENCHMARK(BM_TileGrid)->Unit(benchmark::kMillisecond);

// The shader pictures alone, drawn on the effects' GPU and read back each
// frame (0: drawn ripple, 1: real ripple's frame uncached, 2: cloudy fog);
// they need GL, so run on an X display (QT_QPA_PLATFORM=xcb).
void BM_ShaderPicture(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(1)];
    PreviewGL* gl = PreviewGL::shared();
    if (!gl) {
        state.SkipWithError("no GL here: run on an X display with QT_QPA_PLATFORM=xcb");
        return;
    }
    const char* names[] = {"drawn ripple (GL)", "real ripple (GL)", "cloudy fog (GL)"};
    const QRectF picture(0, 0, s.width, s.height);
    const Duration start = steadyPreviewNow();
    QImage image = backing(s);
    for (auto _ : state) {
        const double t = PreviewTime::elapsed(start, steadyPreviewNow());
        QPainter painter(&image);
        if (state.range(0) == 0)
            RipplePreview::paint(painter, picture, {t, false, std::nullopt}, RipplePreview::kDrawnSoftness, gl);
        else if (state.range(0) == 1)
            RipplePreview::paint(painter, picture, {5, false, std::nullopt}, RipplePreview::kRealSoftness, gl);
        else
            FogPreview::paint(painter, picture, {t + 6, false, std::nullopt}, gl);
    }
    label(state, names[state.range(0)], s);
}
BENCHMARK(BM_ShaderPicture)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The painted previews alone, without the desktop under them, moving.
struct PaintedPreview {
    const char* name;
    void (*paint)(QPainter&, const QRectF&, const PreviewTime::Moment&);
    PreviewTime::Moment moment;
};
const PaintedPreview kPainted[] = {
    {"lighthouse preview", LighthousePreview::paint, {3, false, std::nullopt}},
    {"red alert preview", RedAlertPreview::paint, {0.05, false, 0.6}},
    {"rain preview", [](QPainter& p, const QRectF& r, const PreviewTime::Moment& m) { RainPreview::paint(p, r, m, true); },
        {14, false, std::nullopt}},
    {"snowfall preview", SnowfallPreview::paint, {40, false, std::nullopt}},
    {"fireflies preview", FirefliesPreview::paint, {52, false, std::nullopt}},
};

void BM_PaintedPreview(benchmark::State& state)
{
    application();
    const PaintedPreview& preview = kPainted[state.range(0)];
    const Shape& s = kShapes[state.range(1)];
    QImage image = backing(s);
    double t = preview.moment.seconds;
    for (auto _ : state) {
        QPainter painter(&image);
        PreviewTime::Moment m = preview.moment;
        m.seconds = t;
        t += 1.0 / 30;
        preview.paint(painter, QRectF(0, 0, s.width, s.height), m);
    }
    label(state, preview.name, s);
}
BENCHMARK(BM_PaintedPreview)->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_CodeRainPreview(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    double t = 16;
    for (auto _ : state) {
        QPainter painter(&image);
        CodeRainPreview::paint(painter, QRectF(0, 0, s.width, s.height), {t, false, std::nullopt});
        t += 1.0 / 30;
    }
    label(state, "code rain alone", s);
}
BENCHMARK(BM_CodeRainPreview)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// range(1): 0 drawn afresh each time, 1 copied from the kept picture.
void BM_WildfirePreview(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    const bool kept = state.range(1) != 0;
    QImage image = backing(s);
    WildfirePreview::clearKept();
    for (auto _ : state) {
        if (kept) {
            QPainter painter(&image);
            WildfirePreview::paint(painter, QRectF(0, 0, s.width, s.height));
        } else {
            benchmark::DoNotOptimize(WildfirePreview::draw(QSizeF(s.width, s.height), s.scale));
        }
    }
    label(state, kept ? "wildfire kept" : "wildfire drawn", s);
}
BENCHMARK(BM_WildfirePreview)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_RandomPictureFading(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    RandomPreviewPicture picture;
    RandomPreviewPicture::Inputs inputs {steadyPreviewNow(), true, false, ScreenRecordingStatus::allowed, true};
    picture.advance(inputs);
    for (auto _ : state) {
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, s.width, s.height), inputs);
    }
    label(state, "random mid-fade", s);
}
BENCHMARK(BM_RandomPictureFading)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ChimeTrack(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    ChimeTrack track;
    track.sound = &ChimeSound::catalog().front();
    track.size = ChimeTrack::Size::row;
    track.progress = state.range(1) ? std::optional(0.4) : std::nullopt;
    track.primary = Qt::white;
    for (auto _ : state) {
        QPainter painter(&image);
        track.paint(painter, QRectF(0, 0, s.width, s.height));
    }
    label(state, "chime row", s);
}
BENCHMARK(BM_ChimeTrack)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for three seconds a round and counts what the
// window's ticker asked for and the share of a core the process used.
void countTickerSeconds(benchmark::State& state, const PreviewTicker& ticker)
{
    double share = 0;
    int asked = 0;
    for (auto _ : state) {
        const int before = ticker.updatesAsked();
        const double cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        share = (processCpuSeconds() - cpu) / (double(wall.elapsed()) / 1000);
        asked = ticker.updatesAsked() - before;
    }
    state.counters["core_share_percent"] = 100 * share;
    state.counters["repaints_asked"] = asked;
}


// range(0): 1 visible, 0 hidden. One iteration of three seconds.
void BM_PickerPage(benchmark::State& state)
{
    application();
    const bool visible = state.range(0) != 0;
    FakeWindowVisibility visibility(visible);
    QWidget window;
    auto* ticker = new PreviewTicker(&window, visibility);
    auto* grid = new QGridLayout(&window);
    int i = 0;
    for (const auto& [effect, name] : EnumNames<ScreenEffect>::cases) {
        auto* tile = new EffectPreviewView(effect);
        tile->setFixedSize(160, 100);
        tile->setLive(true);
        grid->addWidget(tile, i / 4, i % 4);
        ++i;
    }
    auto* chosen = new EffectPreviewView(ScreenEffect::codeRain);
    chosen->setFixedSize(240, 150);
    chosen->setLive(true);
    grid->addWidget(chosen, 3, 0, 1, 2);
    window.show();
    QCoreApplication::processEvents();
    countTickerSeconds(state, *ticker);
    state.SetLabel(visible ? "picker page, visible" : "picker page, hidden");
}
BENCHMARK(BM_PickerPage)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// range(0): scale 1 or 2. Frames 1/15 s apart, the pulse and companion moving.
void BM_MomentPicture(benchmark::State& state)
{
    application();
    const Shape s {399, 58, qreal(state.range(0))};
    QImage image = backing(s);
    NotchMomentPicture picture;
    NotchMomentPicture::State moment;
    moment.progress = 0.6;
    moment.line = OutlineLook::rainbow;
    moment.companion = Companion::cat;
    moment.isLive = true;
    moment.standsAlone = true;
    double now = 8e8;
    for (auto _ : state) {
        now += 1 / 15.0;
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, 398.6, 58), moment, {now, {}});
    }
    label(state, "moment", s);
}
BENCHMARK(BM_MomentPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LinePicture(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    LinePreviewPicture picture(OutlineLook::aurora, Duration::zero());
    Duration at = Duration::zero();
    double now = 8e8;
    for (auto _ : state) {
        at += Duration::milliseconds(66);
        now += 1 / 15.0;
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, s.width, s.height), {at, now, true, {}});
    }
    label(state, "line", s);
}
BENCHMARK(BM_LinePicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CompanionPicture(benchmark::State& state)
{
    application();
    const Shape& s = kShapes[state.range(0)];
    QImage image = backing(s);
    CompanionPreviewPicture picture(Companion::soupPot);
    for (auto _ : state) {
        QPainter painter(&image);
        picture.paint(painter, QRectF(0, 0, s.width, s.height), {true, {}});
    }
    label(state, "companion", s);
}
BENCHMARK(BM_CompanionPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The Notch pane's journey, live, in a visible window for three seconds.
void BM_JourneyOnTicker(benchmark::State& state)
{
    application();
    FakeWindowVisibility visibility(true);
    QWidget window;
    auto* ticker = new PreviewTicker(&window, visibility);
    auto* layout = new QVBoxLayout(&window);
    auto* journey = new TimerJourneyPicture;
    journey->setLine(OutlineLook::twilight);
    journey->setCompanion(Companion::plant);
    journey->setLive(true);
    layout->addWidget(journey);
    window.show();
    QCoreApplication::processEvents();
    countTickerSeconds(state, *ticker);
    state.SetLabel("timer journey, live");
}
BENCHMARK(BM_JourneyOnTicker)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
