// What usage reports cost: encoding a 100-record body and the state file,
// and one 100-record batch to a local HTTPS server once the connection is
// up (the handshake happens in the first, untimed send).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/usage_report.h"
#include "core/usage_state.h"
#include "telemetry/usage_batch_sender.h"
#include "tests/support/local_https_server.h"
#include "tests/support/wait_for.h"

namespace quillet {
namespace {

// Builds n daily summaries that share the same counts and context and differ only in their time,
// one second apart, and their random bytes, so every run encodes the same input.
std::vector<UsageRecord> records(int n)
{
    DailyCounts counts;
    counts.settings = UsageSettings {};
    counts.effects = {{"snowfall", 3}, {"wildfire", 1}};
    const UsageContext context {"1.4.2", "142", "12", false, 2, "en", "US", false};
    std::vector<UsageRecord> out;
    for (int i = 0; i < n; ++i) {
        std::array<std::uint8_t, 16> random {};
        // The cast wraps at 256, so with 500 records number 256 gets the same bytes as number 0;
        // their times still differ.
        random[15] = std::uint8_t(i);
        out.push_back(UsageRecord::make(UsageEvent::dailySummary(counts), WallDate::fromUnix(1767256200 + i), context,
            random));
    }
    return out;
}

void encodeBody(benchmark::State& state)
{
    // Built before the loop, so the time covers makeBody alone; the record count is the Arg value,
    // 1, 100 or 500.
    const auto batch = records(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UsageReport::makeBody(batch, "8F0C2E1A-3B4D-4C5E-9F60-718293A4B5C6", WallDate {}));
}
BENCHMARK(encodeBody)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void encodeState(benchmark::State& state)
{
    UsageState usage;
    usage.queue = records(500);
    usage.lastSent = records(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(usage.encoded());
}
BENCHMARK(encodeState)->Unit(benchmark::kMillisecond);

void sendBatch(benchmark::State& state)
{
    int argc = 1;
    char name[] = "usage_bench";
    char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    testing::LocalHttpsServer server;
    UsageBatchSender::Options options;
    options.endpoint = UsageBatchSender::eventsEndpoint(server.origin());
    options.key = "phc_bench";
    options.agent = "quillet-linux/0";
    // Lets the sender accept the local server's own certificate.
    options.extraCas = {server.certificate()};
    UsageBatchSender sender(std::move(options));
    const std::string body = *UsageReport::makeBody(records(100), "id", WallDate {});
    // One send from start to finish: send reports through its callback, so the lambda waits up to
    // 10000 for done before the next send may start.
    auto once = [&] {
        bool done = false;
        sender.send(body, "r", 1, [&](UsageSendResult) { done = true; });
        testing::becomes([&] { return done; }, 10000);
    };
    once(); // the handshake
    for (auto _ : state)
        once();
}
// Wall time is the figure that counts here, since CPU time would leave out the waiting between
// request and reply.
BENCHMARK(sendBatch)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
} // namespace quillet
