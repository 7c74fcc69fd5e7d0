#include "core/warped_clock.h"

#include <cmath>

namespace quillet {

namespace {
// A factor that is not a positive finite number freezes the warped instant;
// an infinite one would otherwise saturate or turn into NaN arithmetic.
double usableFactor(double factor) { return std::isfinite(factor) && factor > 0 ? factor : 0.0; }
} // namespace

WarpedClock::WarpedClock(FocusClockPtr base, double factor)
    : base_(std::move(base)), factor_(usableFactor(factor)), baseAnchor_(base_->now())
{
}

Duration WarpedClock::now() const
{
    // The base has a lock of its own; never hold ours while reading it.
    const Duration baseNow = base_->now();
    std::lock_guard lock(mutex_);
    return warpedAnchor_ + (baseNow - baseAnchor_) * factor_;
}

WallDate WarpedClock::date() const { return base_->date(); }

double WarpedClock::factor() const
{
    std::lock_guard lock(mutex_);
    return factor_;
}

void WarpedClock::setFactor(double factor)
{
    const Duration baseNow = base_->now();
    std::lock_guard lock(mutex_);
    warpedAnchor_ += (baseNow - baseAnchor_) * factor_;
    baseAnchor_ = baseNow;
    factor_ = usableFactor(factor);
}

void WarpedClock::skip(Duration by)
{
    if (by <= Duration::zero())
        return;
    std::lock_guard lock(mutex_);
    warpedAnchor_ += by;
}

} // namespace quillet
