#include <benchmark/benchmark.h>

#include "core/timer_snapshot.h"

namespace {

quillet::TimerSnapshot runningFocus()
{
    quillet::TimerSnapshot s;
    s.savedAt = quillet::WallDate {800000000.25};
    s.phase = quillet::FocusPhase::focus;
    s.round = 2;
    s.status = quillet::TimerSnapshot::Status::running;
    s.length = 1500;
    s.endsAt = quillet::WallDate {800000900.25};
    s.focusStartedAt = quillet::WallDate {799999400.25};
    s.focusGoal = 1500;
    s.effectLeadSent = false;
    return s;
}

// Runs after every handled batch of timer events, on the save queue.
void BM_EncodeRunningFocus(benchmark::State& state)
{
    const auto snapshot = runningFocus();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.encoded());
}
BENCHMARK(BM_EncodeRunningFocus);

// Runs once at launch, before the first window.
void BM_DecodeRunningFocus(benchmark::State& state)
{
    const std::string bytes = runningFocus().encoded();
    for (auto _ : state)
        benchmark::DoNotOptimize(quillet::TimerSnapshot::decoded(bytes));
}
BENCHMARK(BM_DecodeRunningFocus);

} // namespace
