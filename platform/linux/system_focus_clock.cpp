/*
 * Reads the kernel's clocks as Durations: now() counts from construction, while date() follows the
 * wall clock, which can be set back or forward.
 */
#include "platform/linux/system_focus_clock.h"

#include <time.h>

namespace quillet {

namespace {
Duration read(clockid_t id)
{
    timespec ts {};
    clock_gettime(id, &ts);
    return Duration::seconds(ts.tv_sec) + Duration::nanoseconds(ts.tv_nsec);
}
} // namespace

SystemFocusClock::SystemFocusClock() : start_(continuousNow()) {}

Duration SystemFocusClock::continuousNow() { return read(CLOCK_BOOTTIME); }

Duration SystemFocusClock::now() const { return continuousNow() - start_; }

WallDate SystemFocusClock::date() const
{
    Duration unix = read(CLOCK_REALTIME);
    // 250'000'000 ns is a remainder of 2.5e17 attoseconds, which times 1e-18 adds 0.25 s.
    return WallDate::fromUnix(double(unix.wholeSeconds())).plusSeconds(double(unix.attosecondRemainder()) * 1e-18);
}

} // namespace quillet
