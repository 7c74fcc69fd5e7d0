#include <gtest/gtest.h>

#include "core/manual_clock.h"
#include "cover/break_cover_controller.h"

namespace quillet {
namespace {

TEST(BreakCoverController, ShowsNothingTakesNoTryItAndItsEscEndsTheBreak)
{
    int endBreaks = 0;
    BreakCoverController cover([&] { ++endBreaks; }, [] {});
    EXPECT_FALSE(cover.isShowing());
    EXPECT_FALSE(cover.canTakeTryIt(ScreenEffect::snowfall));

    FocusEngine engine(std::make_shared<ManualClock>(), FocusPlan::standard());
    cover.handleFocusEvents({}, engine, false);
    EXPECT_FALSE(cover.breakDue()); // idle

    cover.escapePressed();
    EXPECT_EQ(endBreaks, 1);
}

} // namespace
} // namespace quillet
