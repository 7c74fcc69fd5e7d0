// The engine is driven on the main thread after every wake and command, so
// both paths should stay far below a frame.
#include <memory>

#include <benchmark/benchmark.h>

#include "core/focus_engine.h"
#include "core/manual_clock.h"

namespace quillet {
namespace {

FocusPlan autoPlan()
{
    return FocusPlan(25, 5, 15, 4, true);
}

// A working day of rounds: wake at every deadline for 16 hours, starting
// again by hand whenever the long break leaves the engine idle.
void BM_AdvanceThroughADay(benchmark::State& state)
{
    const Duration day = Duration::seconds(16 * 3600);
    std::int64_t wakes = 0;
    for (auto _ : state) {
        auto clock = std::make_shared<ManualClock>();
        FocusEngine engine(clock, autoPlan());
        (void)engine.handle(FocusCommand::start);
        while (clock->now() < day) {
            auto next = engine.nextDeadline();
            if (!next) {
                (void)engine.handle(FocusCommand::start);
                continue;
            }
            if (*next > clock->now())
                clock->advance(*next - clock->now());
            benchmark::DoNotOptimize(engine.advance());
            ++wakes;
        }
    }
    state.counters["wakes/day"] = benchmark::Counter(double(wakes) / double(state.iterations()));
    // Time per wake, over all iterations.
    state.counters["wake"] =
        benchmark::Counter(double(wakes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceThroughADay)->Unit(benchmark::kMicrosecond);

// A pause and a resume, each on its checked copy, in a running focus.
void BM_HandlePauseResume(benchmark::State& state)
{
    auto clock = std::make_shared<ManualClock>();
    FocusEngine engine(clock, autoPlan());
    (void)engine.handle(FocusCommand::start);
    clock->advance(Duration::seconds(600));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.handle(FocusCommand::pause));
        benchmark::DoNotOptimize(engine.handle(FocusCommand::resume));
    }
    if (!engine.isFocusRunning())
        state.SkipWithError("the focus stopped running");
}
BENCHMARK(BM_HandlePauseResume);

} // namespace
} // namespace quillet
