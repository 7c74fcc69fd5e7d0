/*
 * Runs a repeating callback from single-shot tasks, each aimed at a deadline computed as origin
 * plus a whole number of intervals. start() sets the origin and arms the first task; each task
 * counts its tick, arms the next and then calls back. A change of range moves the origin to the
 * last tick, and invalidate() cancels the pending task.
 */
#include "effects/frame_link.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillet {

namespace {

class HostClock final : public FocusClock {
public:
    Duration now() const override
    {
        const auto since = std::chrono::steady_clock::now() - start_;
        return Duration::nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
    }
    WallDate date() const override
    {
        const auto unix = std::chrono::system_clock::now().time_since_epoch();
        return WallDate::fromUnix(std::chrono::duration<double>(unix).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

// 60 gives 30 to 60, while 15 gives 10 to 15, since half of it would fall below the floor.
FrameRateRange FrameRateRange::forFps(double fps) { return {std::max(10.0, fps * 0.5), fps, fps}; }

FrameLink::FrameLink(Schedule schedule, FocusClockPtr clock, std::function<void()> callback)
    : schedule_(std::move(schedule)), clock_(std::move(clock)), callback_(std::move(callback))
{
}

FocusClockPtr FrameLink::hostClock()
{
    static const FocusClockPtr clock = std::make_shared<HostClock>();
    return clock;
}

void FrameLink::start()
{
    running_ = true;
    origin_ = clock_->now();
    ticks_ = 0;
    arm();
}

void FrameLink::invalidate()
{
    running_ = false;
    // The pending task holds a bare this, so the destructor relies on this cancel.
    task_.cancel();
}

void FrameLink::setRange(const FrameRateRange& range)
{
    if (range == range_)
        return;
    // Must be worked out before the range is replaced, because ticks_ counts intervals of the old
    // rate.
    const Duration lastTick = origin_ + interval() * ticks_;
    range_ = range;
    ++rangeChanges_;
    if (!running_)
        return;
    origin_ = lastTick;
    ticks_ = 0;
    arm();
}

Duration FrameLink::interval() const
{
    // An unset range has a preferred rate of 0 and runs at 60.
    const double fps = range_.preferred > 0 ? range_.preferred : 60;
    const double whole = std::round(fps);
    // Whole rates divide exactly, so n frames at n fps take no more than a second.
    if (whole == fps)
        return Duration::fromAttoseconds(Duration::kAttoPerSecond / Int128(whole));
    return Duration::fromSeconds(1 / fps);
}

void FrameLink::arm()
{
    const Duration step = interval();
    const Duration now = clock_->now();
    Duration next = origin_ + step * (ticks_ + 1);
    // With origin 0, a 10 ms step, 3 ticks and now at 57 ms, the deadline of 40 has passed; ticks_
    // becomes 5 and the next deadline is 60.
    if (next < now) {
        // Missed deadlines pass unseen, as refreshes do.
        ticks_ = std::int64_t((now - origin_) / step);
        next = origin_ + step * (ticks_ + 1);
        // Covers a quotient that came out a step low through rounding.
        while (next < now) {
            ++ticks_;
            next += step;
        }
    }
    task_ = Task::start(schedule_, next - now, Duration::zero(), [this] {
        // Arming comes before the callback so that an invalidate() or setRange() made inside it
        // acts on the new task; the other way round, arm() would restart a link just stopped.
        ++ticks_;
        arm();
        callback_();
    });
}

} // namespace quillet
