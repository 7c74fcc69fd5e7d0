// Another clock sped up by a factor; only the monotonic instant is warped.
#pragma once

#include <mutex>

#include "core/focus_clock.h"

namespace quillet {

class WarpedClock final : public FocusClock {
public:
    // A factor <= 0 freezes the instant.
    WarpedClock(FocusClockPtr base, double factor);

    Duration now() const override;
    WallDate date() const override;

    double factor() const;
    // Keeps the warped instant continuous across the change.
    void setFactor(double factor);
    // Jumps ahead; zero or negative does nothing.
    void skip(Duration by);

private:
    FocusClockPtr base_;
    mutable std::mutex mutex_;
    double factor_;
    Duration baseAnchor_;
    Duration warpedAnchor_;
};

} // namespace quillet
