// Our display link: calls back at the preferred rate of its frame-rate range,
// on deadlines counted from one origin so the rate does not drift with the
// timer's millisecond steps. A late callback is not made up for: the link
// moves on to the next deadline still ahead. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "core/focus_clock.h"
#include "core/task.h"

namespace quillet {

struct FrameRateRange {
    double minimum = 0;
    double maximum = 0;
    double preferred = 0;

    bool operator==(const FrameRateRange&) const = default;

    // Half the rate but never below 10 fps, up to the rate, preferring it.
    static FrameRateRange forFps(double fps);
};

class FrameLink {
public:
    // `clock`: monotonic; the program's is hostClock().
    FrameLink(Schedule schedule, FocusClockPtr clock, std::function<void()> callback);
    ~FrameLink() { invalidate(); }
    FrameLink(const FrameLink&) = delete;
    FrameLink& operator=(const FrameLink&) = delete;

    // The first callback comes one interval after this.
    void start();
    // No further callbacks.
    void invalidate();
    bool isRunning() const { return running_; }

    const FrameRateRange& range() const { return range_; }
    // Counts from the last callback (or now) at the new rate.
    void setRange(const FrameRateRange& range);
    // Times the range was set to a new value.
    int rangeChanges() const { return rangeChanges_; }

    // The program's clock for links and surfaces: the steady clock since the
    // process started and the system's date.
    static FocusClockPtr hostClock();

private:
    Duration interval() const;
    void arm();

    Schedule schedule_;
    FocusClockPtr clock_;
    std::function<void()> callback_;
    FrameRateRange range_;
    Duration origin_;
    std::int64_t ticks_ = 0;
    Task task_;
    bool running_ = false;
    int rangeChanges_ = 0;
};

} // namespace quillet
