// A clock moved by hand, for tests and tools.
#pragma once

#include <mutex>

#include "core/focus_clock.h"

namespace quillet {

class ManualClock final : public FocusClock {
public:
    // 2026-01-01 00:00:00 UTC.
    static const WallDate& defaultDate();

    explicit ManualClock(Duration now = Duration::zero(), WallDate date = defaultDate());

    Duration now() const override;
    WallDate date() const override;

    // Moves both the instant and the date.
    void advance(Duration by);
    // Moves only the date, as when the user sets the system clock.
    void shiftDate(double seconds);

private:
    mutable std::mutex mutex_;
    Duration now_;
    WallDate date_;
};

} // namespace quillet
