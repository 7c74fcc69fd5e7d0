// The clock the program runs on: CLOCK_BOOTTIME keeps counting while the
// computer sleeps, so time asleep counts against a running phase.
#pragma once

#include "core/focus_clock.h"

namespace quillet {

class SystemFocusClock final : public FocusClock {
public:
    SystemFocusClock();

    Duration now() const override;
    WallDate date() const override;

    // The continuous clock's reading, from its own origin.
    static Duration continuousNow();

private:
    Duration start_;
};

} // namespace quillet
