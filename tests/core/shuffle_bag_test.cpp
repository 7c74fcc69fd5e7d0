#include <gtest/gtest.h>

#include <vector>

#include "core/shuffle_bag.h"

namespace quillet {
namespace {

using S = ScreenEffect;

struct Case {
    bool screenRecording;
    bool reduceMotion;
    std::vector<ScreenEffect> expected;
};

class EligibleEffectsTest : public ::testing::TestWithParam<Case> {};

TEST_P(EligibleEffectsTest, FollowsPermissionAndMotionInDeclarationOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ(ShuffleBag::eligibleEffects(c.screenRecording, c.reduceMotion), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EligibleEffectsTest,
    ::testing::Values(
        Case {true, false,
            {S::drawnRipple, S::realRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire,
                S::codeRain, S::lighthouse}},
        Case {true, true,
            {S::drawnRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire, S::codeRain,
                S::lighthouse}},
        Case {false, false, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}},
        Case {false, true, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}}));

TEST(EligibleEffects, NeverOffersTheAlarm)
{
    for (bool allowed : {false, true})
        for (bool reduce : {false, true})
            for (auto effect : ShuffleBag::eligibleEffects(allowed, reduce))
                EXPECT_NE(effect, ScreenEffect::redAlert);
}

} // namespace
} // namespace quillet
