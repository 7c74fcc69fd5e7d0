// The stats store's own thread: it opens the store first, then runs jobs one
// after another in the order they were posted. It runs at a lower priority
// than the interface. Nothing here blocks the caller except the bounded
// waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "timer/stats_store.h"

namespace quillet {

class StatsWorker {
public:
    using Job = std::function<void(StatsStore&)>;

    // `open` runs on the worker before any job.
    explicit StatsWorker(std::function<StatsStore()> open, std::chrono::milliseconds exitWait = std::chrono::seconds(2));
    // Lets the queued jobs run and joins; a thread still busy after
    // `exitWait` is left to end with the process.
    ~StatsWorker();
    StatsWorker(const StatsWorker&) = delete;
    StatsWorker& operator=(const StatsWorker&) = delete;

    void post(Job job);
    // True once every job posted so far has finished, false on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct State;
    static void run(std::shared_ptr<State> state, std::function<StatsStore()> open);

    std::shared_ptr<State> state_;
    std::chrono::milliseconds exitWait_;
    std::thread thread_;
};

} // namespace quillet
