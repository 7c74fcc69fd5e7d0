/*
 * Checks how focus and break minutes become two lengths of one line, how progress fills them in
 * turn, and which pair of minutes each break mode shows.
 */
#include <gtest/gtest.h>

#include "core/intro_line.h"
#include "core/intro_times.h"

namespace quillet {
namespace {

TEST(IntroLine, PartsShareTheLineByMinutesWithinTheirBounds)
{
    struct Row {
        long long work, rest;
        double focus, breakPart;
    };
    // The two parts add up to 334, so 25 of 30 minutes gets 334 * 25 / 30 = 278.333. Neither part
    // drops below 16, which holds the other to 318, even with zero or negative minutes.
    const Row rows[] = {
        {25, 5, 278.333, 55.667},
        {120, 1, 318, 16},
        {1, 60, 16, 318},
        {0, 0, 318, 16},
        {-30, 5, 16, 318},
        {25, -5, 318, 16},
    };
    for (const Row& row : rows) {
        const IntroTimeline line = IntroLine::widths(row.work, row.rest);
        EXPECT_NEAR(line.focus, row.focus, 1e-3) << row.work << "/" << row.rest;
        EXPECT_NEAR(line.rest, row.breakPart, 1e-3) << row.work << "/" << row.rest;
    }
}

TEST(IntroLine, FocusFillsBeforeTheBreak)
{
    const IntroTimeline line = IntroLine::widths(25, 5);
    const auto half = IntroLine::fill(line, 0.5);
    // Half of 334 is 167, still inside the focus part: 167 / 278.333 = 0.6. The break therefore
    // has no fill yet.
    EXPECT_NEAR(half.focus / line.focus, 0.6, 1e-9);
    EXPECT_EQ(half.rest, 0);
    const auto full = IntroLine::fill(line, 1);
    EXPECT_DOUBLE_EQ(full.focus, line.focus);
    EXPECT_NEAR(full.rest, line.rest, 1e-9);
    // Progress is held to 0 to 1, so a late or early clock cannot overfill the line.
    EXPECT_EQ(IntroLine::fill(line, 3), IntroLine::fill(line, 1));
    EXPECT_EQ(IntroLine::fill(line, -1), IntroLine::Fill {});
}

TEST(IntroTimes, TheReminderModeShowsTheReminderMinutes)
{
    const IntroTimes::Sources sources {25, 5, 50, 10};
    EXPECT_EQ(IntroTimes::forMode(BreakMode::pomodoro, sources), (IntroTimes {25, 5}));
    EXPECT_EQ(IntroTimes::forMode(BreakMode::breakReminder, sources), (IntroTimes {50, 10}));
}

} // namespace
} // namespace quillet
