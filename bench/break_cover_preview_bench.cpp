// How soon the cover's try-out stands on the screens (an Xvfb of its own with
// two 1920x1080 monitors, no compositor): from the controller's try-out call,
// as the settings make it, until every covered screen has painted its first
// frame with the blurred still under it and the words view in it (goal
// 300 ms), for every screen and for the one screen the settings stand on;
// and with the lighthouse drawn on llvmpipe, until its first frame on every
// screen too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "bench/cover_bench_screens.h"
#include "core/focus_engine.h"
#include "cover/break_cover_controller.h"
#include "cover/break_cover_preview.h"
#include "cover/break_cover_screens_adapter.h"
#include "cover/break_cover_window.h"
#include "effects/lighthouse/lighthouse_surface.h"
#include "effects/shader_effect_surface.h"
#include "platform/fake/fake_hot_keys.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/linux/x11_input_idle.h"
#include "platform/main_schedule.h"
#include "bench/effect_bench_support.h"

namespace {

using namespace quillet;

constexpr int kScreens = 2;

// The effect surfaces made for the try-out, to see whether each has drawn.
using Made = std::vector<std::weak_ptr<ShaderEffectSurface>>;

BreakCoverScreens::Services screensServices(const FocusClockPtr& clock, std::shared_ptr<Made> made = {})
{
    BreakCoverScreens::Services screens = bench::coverScreens(clock);
    if (made) {
        screens.makeClock = [clock] { return std::make_shared<EffectClock>(clock->date()); };
        screens.makeScene = [made](ScreenEffect, const DisplayOptions&, bool) -> std::optional<ScreenEffectScene> {
            ScreenEffectScene scene;
            scene.name = "Lighthouse";
            scene.exitDuration = 3;
            scene.makeSurface = [made](const EffectScreen& screen, EffectClock& effectClock) {
                auto surface = LighthouseSurface::make(screen, effectClock, false);
                made->push_back(std::dynamic_pointer_cast<ShaderEffectSurface>(surface));
                return surface;
            };
            return scene;
        };
    }
    return screens;
}

// The controller with its try-out over real windows, as the program has them.
struct TryOut {
    explicit TryOut(bool withEffect = false)
    {
        bench::monitorsApplication("break_cover_preview_bench", kScreens);
        if (withEffect)
            made = std::make_shared<Made>();
        BreakCoverPreview::Services p;
        p.clock = clock;
        p.schedule = mainThreadSchedule();
        auto port = std::make_unique<BreakCoverScreensAdapter>(screensServices(clock, made));
        adapter = port.get();
        p.screens = std::move(port);
        p.presses = std::make_shared<X11InputIdle>();

        BreakCoverController::Services s;
        s.clock = clock;
        s.schedule = mainThreadSchedule();
        s.hotKeys = std::make_shared<FakeHotKeys>();
        s.screens = std::make_unique<BreakCoverScreensAdapter>(screensServices(clock));
        s.engine = [this] { return engine; };
        s.endBreak = [] {};
        s.lockFile = std::filesystem::temp_directory_path()
            / ("quillet-preview-bench-" + std::to_string(::getpid())) / "break-cover.lock";
        s.preview = std::make_unique<BreakCoverPreview>(std::move(p));
        controller = std::make_unique<BreakCoverController>(std::move(s));
    }

    std::vector<BreakCoverWindow*> windows() const { return adapter->screens().windows(); }

    // Every surface drew a frame.
    bool effectDrawn() const
    {
        if (!made || made->empty())
            return !made;
        return std::all_of(made->begin(), made->end(), [](const std::weak_ptr<ShaderEffectSurface>& weak) {
            const auto surface = weak.lock();
            return surface && surface->drawn() > 0;
        });
    }

    std::shared_ptr<Made> made;
    std::shared_ptr<SystemFocusClock> clock = std::make_shared<SystemFocusClock>();
    FocusEngine engine {clock, FocusPlan::standard()};
    BreakCoverScreensAdapter* adapter = nullptr;
    std::unique_ptr<BreakCoverController> controller;
};

void startToFirstFrame(benchmark::State& state, std::optional<std::uint32_t> display, bool withEffect = false)
{
    TryOut tryOut(withEffect);
    // The first showing also loads the fonts and warms the caches.
    tryOut.controller->tryOut(ScreenEffect::lighthouse, display, false);
    bench::spin(1000);
    tryOut.controller->endTryOut();
    bench::spin(100);
    std::size_t covered = 0;
    for (auto _ : state) {
        bench::PaintCounter counter;
        if (tryOut.made)
            tryOut.made->clear();
        QElapsedTimer waited;
        waited.start();
        if (!tryOut.controller->tryOut(ScreenEffect::lighthouse, display, false)) {
            state.SkipWithError("the try-out did not show");
            break;
        }
        for (BreakCoverWindow* window : tryOut.windows())
            window->installEventFilter(&counter);
        covered = tryOut.windows().size();
        const auto done = [&] { return counter.painted.size() >= covered && tryOut.effectDrawn(); };
        while (!done() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(waited.nsecsElapsed()) / 1e9);
        if (!done()) {
            state.SkipWithError("a screen never painted");
            break;
        }
        for (BreakCoverWindow* window : tryOut.windows())
            window->removeEventFilter(&counter);
        tryOut.controller->endTryOut();
        bench::spin(100);
    }
    state.SetLabel(std::to_string(covered) + " screen(s) at 1920x1080" + (withEffect ? ", lighthouse" : "")
        + ", goal 300 ms");
}

void BM_TryOutStartEveryScreen(benchmark::State& state) { startToFirstFrame(state, std::nullopt); }
BENCHMARK(BM_TryOutStartEveryScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TryOutStartOneScreen(benchmark::State& state)
{
    bench::monitorsApplication("break_cover_preview_bench", kScreens);
    const auto screens = QtScreens().screens();
    if (screens.empty() || !screens.front().displayId) {
        state.SkipWithError("no display id");
        return;
    }
    startToFirstFrame(state, screens.front().displayId);
}
BENCHMARK(BM_TryOutStartOneScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TryOutStartWithTheLighthouse(benchmark::State& state) { startToFirstFrame(state, std::nullopt, true); }
BENCHMARK(BM_TryOutStartWithTheLighthouse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
