// The focus and break minutes the intro shows: the pomodoro's own, or the
// break reminder's in that mode.
#pragma once

#include "core/break_mode.h"

namespace quillet {

struct IntroTimes {
    long long work = 0;
    long long rest = 0;
    bool operator==(const IntroTimes&) const = default;

    struct Sources {
        long long focusMinutes = 0;
        long long breakMinutes = 0;
        long long reminderWorkMinutes = 0;
        long long reminderBreakMinutes = 0;
    };
    static IntroTimes forMode(BreakMode mode, const Sources& sources);
};

} // namespace quillet
