#include <gtest/gtest.h>

#include "cover/break_cover_controller.h"

namespace quillet {
namespace {

TEST(BreakCoverController, ShowsNothingTakesNoTryOutAndItsEscEndsTheBreak)
{
    int endBreaks = 0;
    BreakCoverController cover([&] { ++endBreaks; }, [] {});
    EXPECT_FALSE(cover.tryOut(ScreenEffect::snowfall, std::nullopt, false));

    const EffectDue due {ScreenEffect::fireflies, true, true};
    cover.show(due);
    EXPECT_FALSE(cover.isShowing());
    EXPECT_EQ(cover.due(), due);
    cover.end(false);
    EXPECT_FALSE(cover.due());

    cover.escapePressed();
    EXPECT_EQ(endBreaks, 1);
}

} // namespace
} // namespace quillet
