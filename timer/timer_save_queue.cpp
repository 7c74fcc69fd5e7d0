/*
 * Runs submitted work on one thread, in order; a single mutex guards the queue, the counters and
 * the stop flag.
 */
#include "timer/timer_save_queue.h"

#include <pthread.h>

namespace quillet {

// The thread is the last member declared, so everything run() touches exists before it starts.
TimerSaveQueue::TimerSaveQueue() : thread_([this] { run(); }) {}

TimerSaveQueue::~TimerSaveQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void TimerSaveQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(work));
        ++submitted_;
    }
    wake_.notify_one();
}

void TimerSaveQueue::sync()
{
    std::unique_lock lock(mutex_);
    // Later submissions do not prolong the wait: the target is fixed here.
    const std::uint64_t target = submitted_;
    drained_.wait(lock, [&] { return finished_ >= target; });
}

void TimerSaveQueue::run()
{
    // Thread names hold 15 characters; the label's tail is the telling part.
    pthread_setname_np(pthread_self(), "timer-save");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !items_.empty(); });
        if (items_.empty())
            return; // stopping, and nothing left to write
        auto work = std::move(items_.front());
        items_.pop_front();
        // Unlocked while working, so async() does not block behind a slow write.
        lock.unlock();
        if (work)
            work();
        lock.lock();
        ++finished_;
        drained_.notify_all();
    }
}

} // namespace quillet
