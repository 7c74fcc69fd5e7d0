/*
 * Checks the focus clock's two readings: now() as time elapsed since the object was made, and
 * date() against the system clock of std::chrono.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/linux/system_focus_clock.h"

namespace quillet {
namespace {

TEST(SystemFocusClock, NowStartsNearZeroAndNeverGoesBack)
{
    SystemFocusClock clock;
    Duration previous = clock.now();
    EXPECT_GE(previous, Duration::zero());
    EXPECT_LT(previous, Duration::seconds(1));
    for (int i = 0; i < 10000; ++i) {
        Duration next = clock.now();
        ASSERT_GE(next, previous);
        previous = next;
    }
    // Counted on the continuous clock, from this clock's own start.
    SystemFocusClock later;
    // later was made after 10000 readings of clock, so its own count is still behind.
    EXPECT_LE(later.now(), clock.now());
}

TEST(SystemFocusClock, DateIsTheSystemTimeSince2001)
{
    SystemFocusClock clock;
    const double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.date().unixTime(), system, 1.0);
    // 978307200 seconds separate 1970 from 2001, which is 11323 days of 86400 seconds.
    EXPECT_NEAR(clock.date().sinceReference, system - 978307200.0, 1.0);
    // Fractions of a second are kept.
    double fraction = 0;
    // One reading can fall on a whole second by chance, so up to 100 are tried.
    for (int i = 0; i < 100 && fraction == 0; ++i)
        fraction = clock.date().sinceReference - std::floor(clock.date().sinceReference);
    EXPECT_NE(fraction, 0.0);
}

} // namespace
} // namespace quillet
