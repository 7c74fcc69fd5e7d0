/*
 * Times the building of one TimerDisplay from a focus engine that is started once and then left
 * 123.4 seconds in on a hand-moved clock, so each iteration reads the same unchanging engine
 * state.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "core/focus_engine.h"
#include "core/manual_clock.h"
#include "timer/timer_display.h"

namespace {

// Built by each surface that shows the timer, on every redraw.
void BM_DisplayOfARunningFocus(benchmark::State& state)
{
    auto clock = std::make_shared<quillet::ManualClock>();
    quillet::FocusEngine engine(clock, quillet::FocusPlan::standard());
    (void)engine.handle(quillet::FocusCommand::start);
    clock->advance(quillet::Duration::fromSeconds(123.4));
    for (auto _ : state)
        benchmark::DoNotOptimize(quillet::TimerDisplay(engine, 3, 8, nullptr));
}
BENCHMARK(BM_DisplayOfARunningFocus)->Unit(benchmark::kMicrosecond);

} // namespace
