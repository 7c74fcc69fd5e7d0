/*
 * Follows the timer slack through one activity object's life: relaxed when made, tight from begin
 * to the matching end, and tight again once the object is gone.
 */
#include <gtest/gtest.h>

#include "platform/linux/timer_slack_activity.h"

namespace quillet {
namespace {

TEST(TimerSlackActivity, IsTightExactlyWhileAnActivityIsHeld)
{
    using S = TimerSlackActivity;
    {
        S activity;
        EXPECT_EQ(S::currentSlack(), S::kRelaxedNanoseconds) << "nothing counts down yet";
        const auto first = activity.begin("counting down");
        EXPECT_EQ(S::currentSlack(), S::kTightNanoseconds);
        activity.end(first + 1);
        EXPECT_EQ(S::currentSlack(), S::kTightNanoseconds) << "a token that is not held changes nothing";
        activity.end(first);
        EXPECT_EQ(S::currentSlack(), S::kRelaxedNanoseconds);
        const auto second = activity.begin("again");
        EXPECT_NE(second, first);
        EXPECT_EQ(S::currentSlack(), S::kTightNanoseconds);
    }
    // second was never ended, so this reads what the object's destruction left behind.
    EXPECT_EQ(S::currentSlack(), S::kTightNanoseconds) << "the default is put back";
}

} // namespace
} // namespace quillet
