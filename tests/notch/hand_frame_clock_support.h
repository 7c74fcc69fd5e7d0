// The frame clock on a time moved by hand: the wakes its timer would run
// happen only as a test moves the time past them, one by one, in order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "notch/notch_frame_clock.h"

namespace quillet::testing {

struct HandFrameClock {
    explicit HandFrameClock(double start) : now(start) {}

    void advanceTo(double to)
    {
        for (int guard = 0; clock.armedFor() && *clock.armedFor() <= to; ++guard) {
            if (guard == 1'000'000) {
                ADD_FAILURE() << "the frame clock stays due at " << now;
                break;
            }
            now = std::max(now, *clock.armedFor());
            clock.tick();
        }
        now = to;
    }
    void advance(double by) { advanceTo(now + by); }

    double now;
    NotchFrameClock clock {[this] { return now; }};
};

} // namespace quillet::testing
