// A companion clock moved by hand, for tests: wakes run only when the test
// moves the time past them, and are counted.
#pragma once

#include "notch/companion_clock.h"

namespace quillet {

class CompanionManualClock final : public CompanionClock {
public:
    explicit CompanionManualClock(double now = 0) : now_(now) {}

    double now() const override { return now_; }
    // Moves to `to`, running every wake armed up to then in order.
    void advanceTo(double to);
    void advance(double by) { advanceTo(now_ + by); }
    int wakes() const { return wakes_; }

protected:
    void arm(std::optional<double>) override {}

private:
    double now_;
    int wakes_ = 0;
};

} // namespace quillet
