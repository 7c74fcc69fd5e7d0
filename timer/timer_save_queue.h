// The serial queue that writes timer snapshots off the main thread: one
// thread, work items run one after another in the order they were submitted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quillet {

class TimerSaveQueue {
public:
    static constexpr const char* kLabel = "com.quillet.timer-save";

    TimerSaveQueue();
    // Runs what is still queued, then joins.
    ~TimerSaveQueue();
    TimerSaveQueue(const TimerSaveQueue&) = delete;
    TimerSaveQueue& operator=(const TimerSaveQueue&) = delete;

    const std::string& label() const { return label_; }

    void async(std::function<void()> work);
    // Blocks until every item submitted before this call has run; quit uses it.
    void sync();

private:
    void run();

    std::string label_ = kLabel;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::function<void()>> items_;
    std::uint64_t submitted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quillet
