// One pending wake at an instant of the continuous clock (the monotonic clock
// that keeps counting while the computer sleeps). Arming replaces the pending
// wake; a replaced or cancelled wake never fires.
#pragma once

#include <functional>

#include "core/duration.h"

namespace quillet {

class WakeTimer {
public:
    virtual ~WakeTimer() = default;

    // The continuous clock's reading, from its own origin.
    virtual Duration now() const = 0;
    // Fires once at `at` (a reading of now()), at most `tolerance` late; an
    // instant already past fires at once, from the event loop.
    virtual void arm(Duration at, Duration tolerance) = 0;
    virtual void cancel() = 0;
    virtual bool isArmed() const = 0;

    // Called on the thread that armed the wake.
    std::function<void()> onFire;
};

} // namespace quillet
