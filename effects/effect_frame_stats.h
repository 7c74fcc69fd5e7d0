// GPU time per frame of one drawing surface, in milliseconds. The GPU side
// reports times as frames finish; the surface reads them while it draws.
#pragma once

#include <mutex>

namespace quillet {

struct EffectFrameStats {
    static constexpr double smoothing = 1.0 / 30;

    double total = 0;
    int frames = 0;
    double worst = 0;
    double recent = 0; // moving average

    bool operator==(const EffectFrameStats&) const = default;

    // Times of 0 ms or less and of 1000 ms or more are not real frame times.
    void add(double milliseconds);
};

// The statistics of one frame set, shared with whatever reports frame
// times, under a lock.
class EffectFrameStatsBox {
public:
    void add(double milliseconds)
    {
        std::lock_guard lock(mutex_);
        stats_.add(milliseconds);
    }
    EffectFrameStats read() const
    {
        std::lock_guard lock(mutex_);
        return stats_;
    }

private:
    mutable std::mutex mutex_;
    EffectFrameStats stats_;
};

} // namespace quillet
