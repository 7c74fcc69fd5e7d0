/*
 * Runs posted jobs on one thread that opens the store itself and is the only one to hand it out.
 * post() queues under the mutex and wakes the thread; run() takes jobs from the front and counts
 * them as finished, which is what waitUntilIdle() watches. Destruction asks for a stop, but the
 * queue is drained first.
 */
#include "timer/stats_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace quillet {

namespace {
// Like a utility task: behind the interface, ahead of idle work.
constexpr int kNiceIncrement = 5;
} // namespace

struct StatsWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    // The worker waits on wake; waitUntilIdle() and the destructor wait on progress.
    std::condition_variable progress;
    std::deque<Job> jobs;
    std::uint64_t posted = 0;
    std::uint64_t finished = 0;
    bool stopping = false;
    bool exited = false;
};

StatsWorker::StatsWorker(std::function<StatsStore()> open, std::chrono::milliseconds exitWait)
    : state_(std::make_shared<State>()), exitWait_(exitWait), thread_(run, state_, std::move(open))
{
}

StatsWorker::~StatsWorker()
{
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->wake.notify_all();
    // A thread's join has no time limit, so the exited flag is waited for instead.
    const bool exited = state_->progress.wait_for(lock, exitWait_, [&] { return state_->exited; });
    lock.unlock();
    // The state is shared, so a thread left running never touches freed memory.
    if (exited)
        thread_.join();
    else
        thread_.detach();
}

void StatsWorker::post(Job job)
{
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
    ++state_->posted;
    state_->wake.notify_one();
}

bool StatsWorker::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(state_->mutex);
    // Fixed at the call: with 5 posted and 3 finished it waits for 5, even if more jobs arrive
    // meanwhile.
    const std::uint64_t target = state_->posted;
    return state_->progress.wait_for(lock, timeout, [&] { return state_->finished >= target; });
}

void StatsWorker::run(std::shared_ptr<State> state, std::function<StatsStore()> open)
{
    // Per-thread on Linux; failing to lower it costs nothing but priority.
    setpriority(PRIO_PROCESS, pid_t(gettid()), getpriority(PRIO_PROCESS, pid_t(gettid())) + kNiceIncrement);
    StatsStore store = open();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
            // Tested instead of stopping, so jobs still queued at a stop are run.
            if (state->jobs.empty())
                break;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        // Run without the lock, so post() isn't held up by a slow job.
        job(store);
        std::lock_guard lock(state->mutex);
        ++state->finished;
        state->progress.notify_all();
    }
    std::lock_guard lock(state->mutex);
    // The store is destroyed only after this, so the destructor's join also covers its closing.
    state->exited = true;
    state->progress.notify_all();
}

} // namespace quillet
