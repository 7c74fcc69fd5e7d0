// What the stats cost: a read of today's and this week's totals as the
// history grows (the index on endedAt should keep it flat), storing one
// round (a synced commit), and the pure summary over a week of rounds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stats_rules.h"
#include "timer/stats_store.h"
#include "timer/stats_store_file.h"
#include "timer/system_calendar.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

constexpr int kRoundsPerDay = 20;
// Wednesday 14 January 2026, 18:00 UTC.
const WallDate kNow = WallDate::fromUnix(1768413600.0);

DayCalendar berlin()
{
    setenv("TZ", "Europe/Berlin", 1);
    return SystemCalendar::current();
}

struct TempFolder {
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quillet-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

SessionRecord roundAt(WallDate end, int i)
{
    return {1 + i % 4, end.plusSeconds(-1500), end, Duration::minutes(25),
        Duration::seconds(i % 7 == 0 ? 600 : 1500), i % 11 == 0 ? PhaseEnding::missed : PhaseEnding::completed,
        std::nullopt};
}

// `days` of history up to now, 20 rounds a day, in one transaction.
void fill(StatsStore& store, int days)
{
    store.connection().exec("BEGIN");
    for (int d = 0; d < days; ++d)
        for (int r = 0; r < kRoundsPerDay; ++r)
            store.add(roundAt(kNow.plusSeconds(-86400.0 * d - 1800.0 * r - 60), d * kRoundsPerDay + r));
    store.connection().exec("COMMIT");
}

void BM_ReadSummary(benchmark::State& state)
{
    TempFolder folder;
    StatsStore store(StatsStoreFile::open(StatsStoreFile::Location::file(folder.path / "Stats.store")));
    fill(store, int(state.range(0)));
    const DayCalendar calendar = berlin();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        auto read = store.read(kNow, calendar);
        rounds = read->summary.week.rounds;
        benchmark::DoNotOptimize(read);
    }
    state.counters["stored"] = double(state.range(0) * kRoundsPerDay);
    state.counters["weekRounds"] = double(rounds);
}
// One month, three months, one year, two years.
BENCHMARK(BM_ReadSummary)->Arg(30)->Arg(90)->Arg(365)->Arg(730)->Unit(benchmark::kMicrosecond);

void BM_AddOneRound(benchmark::State& state)
{
    TempFolder folder;
    const bool onDisk = state.range(0) == 1;
    StatsStore store(StatsStoreFile::open(onDisk ? StatsStoreFile::Location::file(folder.path / "Stats.store")
                                                 : StatsStoreFile::Location::memory()));
    fill(store, 730);
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(store.add(roundAt(kNow.plusSeconds(i), i)));
    }
    state.SetLabel(onDisk ? "file, synced commit" : "memory");
}
BENCHMARK(BM_AddOneRound)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PruneTwoYears(benchmark::State& state)
{
    TempFolder folder;
    StatsStore store(StatsStoreFile::open(StatsStoreFile::Location::file(folder.path / "Stats.store")));
    fill(store, 730);
    const DayCalendar calendar = berlin();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prune(kNow, calendar)); // nothing old enough: the usual launch
}
BENCHMARK(BM_PruneTwoYears)->Unit(benchmark::kMicrosecond);

void BM_SummaryOfAWeek(benchmark::State& state)
{
    std::vector<SessionRecord> week;
    for (int i = 0; i < 7 * kRoundsPerDay; ++i)
        week.push_back(roundAt(kNow.plusSeconds(-1800.0 * i), i));
    const DayCalendar calendar = berlin();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatsRules::summary(week, kNow, calendar));
}
BENCHMARK(BM_SummaryOfAWeek)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillet
