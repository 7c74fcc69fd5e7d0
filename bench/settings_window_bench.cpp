// What the settings window costs: the first open to its first paint in a
// fresh process (goal 60 ms), a reopen after closing (goal 10 ms), one
// keystroke in the search over every row (goal 2 ms), and the memory the
// open window adds (goal 15 MB). Offscreen, on the processor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "bench/offscreen_application.h"
#include "preferences/preferences.h"
#include "settings/settings_context.h"
#include "settings/settings_notifier.h"
#include "settings/settings_root_view.h"
#include "settings/settings_window_controller.h"

namespace {

using namespace quillet;

void ensureApplication()
{
    bench::offscreenApplication("settings_window_bench", bench::Platform::offscreen);
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Counts the paints of a window and its rows.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A settings store in a fresh folder and the window over it.
struct Rig {
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    SettingsNotifier notifier;

    SettingsContext context()
    {
        SettingsContext c;
        c.preferences = &preferences;
        c.reminderWords = [] { return std::optional<ReminderWords>(); };
        c.displayOptions = [] { return DisplayOptions(); };
        c.updatesSearchWords = [] { return QStringList {QStringLiteral("Updates")}; };
        c.aboutSearchWords = [] { return QStringList {QStringLiteral("Privacy policy")}; };
        c.telemetrySearchWords = [] { return QStringList {QStringLiteral("Usage data")}; };
        c.makeModeSettings = [] { return new QLabel(QStringLiteral("Mode rows")); };
        c.notifier = &notifier;
        return c;
    }
};

// Runs events until `count` grew past `from`; the milliseconds it took.
double untilPainted(const PaintCount& count, int from, const QElapsedTimer& since)
{
    while (count.paints <= from && since.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(since.nsecsElapsed()) / 1e6;
}

struct OpenWindow {
    Rig rig;
    std::unique_ptr<SettingsWindowController> controller;
    PaintCount paints;
};

void BM_ColdOpen(benchmark::State& state)
{
    ensureApplication();
    // The first open of the process is the figure the goal speaks of; later
    // iterations show the warm cost of building another window.
    static double first = -1;
    static double memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenWindow>();
        const double before = residentMegabytes();
        state.ResumeTiming();
        QElapsedTimer since;
        since.start();
        open->controller = std::make_unique<SettingsWindowController>(open->rig.context());
        open->controller->window()->installEventFilter(&open->paints);
        open->controller->show();
        const double ms = untilPainted(open->paints, 0, since);
        state.PauseTiming();
        if (first < 0) {
            first = ms;
            memory = residentMegabytes() - before;
        }
        open.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_open_ms"] = first;
    state.counters["window_MB"] = memory;
}
BENCHMARK(BM_ColdOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Reopen(benchmark::State& state)
{
    ensureApplication();
    OpenWindow open;
    open.controller = std::make_unique<SettingsWindowController>(open.rig.context());
    open.controller->window()->installEventFilter(&open.paints);
    open.controller->show();
    QElapsedTimer since;
    since.start();
    untilPainted(open.paints, 0, since);
    for (auto _ : state) {
        state.PauseTiming();
        open.controller->window()->hide();
        QCoreApplication::processEvents();
        const int from = open.paints.paints;
        state.ResumeTiming();
        since.restart();
        open.controller->show();
        untilPainted(open.paints, from, since);
    }
}
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SearchKeystroke(benchmark::State& state)
{
    ensureApplication();
    OpenWindow open;
    open.controller = std::make_unique<SettingsWindowController>(open.rig.context());
    open.controller->show();
    QCoreApplication::processEvents();
    QLineEdit* field = open.controller->rootView().searchField();
    const QString query = QStringLiteral("focus line");
    int typed = 0;
    for (auto _ : state) {
        // One key more of the query, or back to empty after the last one.
        typed = (typed + 1) % (int(query.size()) + 1);
        field->setText(query.left(typed));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
