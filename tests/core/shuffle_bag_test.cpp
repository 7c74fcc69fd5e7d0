/*
 * Tests the shuffle bag, which shows the items in random order and refills when it runs out. draw
 * keeps no state: it takes the bag and the last pick and returns a pick with the remaining bag,
 * and the caller passes both to the next draw. Fixed-index sources make single draws exact, while
 * seeded ones check the general promises over many draws. A second table covers which effects are
 * eligible at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/shuffle_bag.h"

namespace quillet {
namespace {

using S = ScreenEffect;
using Bag = std::vector<std::string>;

// The engine is shared, so copies of the returned function continue one sequence instead of each
// replaying it from the start. A count of 0 is not allowed, as count - 1 would wrap round.
RandomIndex seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine); };
}

// Answers the same index every time: shows where a shuffle would land.
RandomIndex always(std::size_t index)
{
    return [index](std::size_t) { return index; };
}

struct DrawCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    Bag bag;
    std::optional<std::string> last;
    Bag eligible;
    RandomIndex random;
    // Empty means that nothing can be drawn.
    std::optional<ShuffleBag::Draw<std::string>> expected;
};

class ShuffleBagDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ShuffleBagDrawTest, DrawsAsTheRuleSays)
{
    const auto& c = GetParam();
    const auto draw = ShuffleBag::draw(c.bag, c.last, c.eligible, c.random);
    // Has to stop the test on a mismatch, because the lines below read the expected draw without
    // checking it.
    ASSERT_EQ(draw.has_value(), c.expected.has_value());
    if (draw) {
        EXPECT_EQ(draw->pick, c.expected->pick);
        EXPECT_EQ(draw->remaining, c.expected->remaining);
    }
}

const Bag abc {"a", "b", "c"};

// Repeats and ineligible items are dropped first. If nothing is left, or just the last pick while
// others are eligible, the bag is refilled and shuffled; otherwise its order stands. Last, a
// leading last pick changes places with a later item: in the out-of-range row [a, b, c] becomes
// [c, b, a], so c is drawn and b and a remain.
INSTANTIATE_TEST_SUITE_P(Table, ShuffleBagDrawTest,
    ::testing::Values(
        DrawCase {"repeatsInTheBagCountOnce", {"a", "a", "b"}, std::nullopt, abc, always(0),
            ShuffleBag::Draw<std::string> {"a", {"b"}}},
        DrawCase {"lastPickFirstIsSwappedBack", {"a", "a", "b"}, "a", abc, always(0),
            ShuffleBag::Draw<std::string> {"b", {"a"}}},
        DrawCase {"noLastPickTakesTheFirstEligibleWithoutShuffling", {"x", "c", "a"}, std::nullopt, abc, always(0),
            ShuffleBag::Draw<std::string> {"c", {"a"}}},
        // Refill with always(0): Fisher-Yates over [a, b, c] gives [b, c, a].
        DrawCase {"emptyBagIsRefilled", {}, std::nullopt, abc, always(0),
            ShuffleBag::Draw<std::string> {"b", {"c", "a"}}},
        DrawCase {"bagOfNothingEligibleIsRefilled", {"x", "y"}, std::nullopt, abc, always(0),
            ShuffleBag::Draw<std::string> {"b", {"c", "a"}}},
        // Refill gives [b, c, a]; b is the last pick, so it moves behind.
        DrawCase {"bagOfOnlyTheLastPickIsRefilledAndAvoidsIt", {"b"}, "b", abc, always(0),
            ShuffleBag::Draw<std::string> {"c", {"b", "a"}}},
        DrawCase {"nothingEligibleDrawsNothing", {"a", "b"}, "a", {}, always(0), std::nullopt},
        DrawCase {"theOnlyEligibleItemIsDrawnAgain", {"a"}, "a", {"a"}, always(0),
            ShuffleBag::Draw<std::string> {"a", {}}},
        DrawCase {"lastPickNotFirstStays", {"b", "a"}, "a", abc, always(0),
            ShuffleBag::Draw<std::string> {"b", {"a"}}},
        // An index out of range still lands inside the bag.
        DrawCase {"outOfRangeRandomStaysInside", {"a", "b", "c"}, "a", abc, always(7),
            ShuffleBag::Draw<std::string> {"c", {"b", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShuffleBagDraw, NeverStartsWithTheLastPickWhileAnotherIsEligible)
{
    const std::vector<S> eligible = ShuffleBag::eligibleEffects(true, false);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        auto random = seeded(seed);
        for (S last : eligible) {
            // Both bags force a refill, the one moment when a shuffle could bring the last pick to
            // the front again.
            for (const std::vector<S>& bag : {std::vector<S> {}, std::vector<S> {last}}) {
                const auto draw = ShuffleBag::draw(bag, std::optional(last), eligible, random);
                ASSERT_TRUE(draw);
                EXPECT_NE(draw->pick, last) << "seed " << seed;
            }
        }
    }
}

TEST(ShuffleBagDraw, ACycleUsedUpInFullShowsEveryItemOnceAndNoneTwiceInARow)
{
    const Bag eligible {"a", "b", "c", "d", "e"};
    for (unsigned seed = 1; seed <= 10; ++seed) {
        auto random = seeded(seed);
        Bag bag;
        std::optional<std::string> last;
        std::vector<std::string> picks;
        for (int i = 0; i < 3 * int(eligible.size()); ++i) {
            const auto draw = ShuffleBag::draw(bag, last, eligible, random);
            ASSERT_TRUE(draw);
            if (last) {
                EXPECT_NE(draw->pick, *last);
            }
            picks.push_back(draw->pick);
            // Feeding the remainder and the pick back in is what makes the draws one cycle;
            // without it each draw would start from a full bag.
            bag = draw->remaining;
            last = draw->pick;
        }
        for (std::size_t cycle = 0; cycle < 3; ++cycle) {
            // A bag of five is used up in five draws, so picks 0-4, 5-9 and 10-14 are one full bag
            // each and must hold five different items.
            const std::set<std::string> seen(picks.begin() + cycle * 5, picks.begin() + cycle * 5 + 5);
            EXPECT_EQ(seen.size(), 5u) << "seed " << seed << " cycle " << cycle;
        }
    }
}

struct EligibleCase {
    bool screenRecording;
    bool reduceMotion;
    std::vector<ScreenEffect> expected;
};

class EligibleEffectsTest : public ::testing::TestWithParam<EligibleCase> {};

TEST_P(EligibleEffectsTest, FollowsPermissionAndMotionInDeclarationOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ(ShuffleBag::eligibleEffects(c.screenRecording, c.reduceMotion), c.expected);
}

// Without screen recording realRipple, rainOnGlass and cloudyFog drop out. Reduced motion removes
// realRipple alone, which is already gone in the last row, so the last two rows expect the same
// list.
INSTANTIATE_TEST_SUITE_P(Table, EligibleEffectsTest,
    ::testing::Values(
        EligibleCase {true, false,
            {S::drawnRipple, S::realRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire,
                S::codeRain, S::lighthouse}},
        EligibleCase {true, true,
            {S::drawnRipple, S::rainOnGlass, S::cloudyFog, S::fireflies, S::snowfall, S::wildfire, S::codeRain,
                S::lighthouse}},
        EligibleCase {false, false, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}},
        EligibleCase {false, true, {S::drawnRipple, S::fireflies, S::snowfall, S::wildfire, S::codeRain, S::lighthouse}}));

TEST(ShuffleBagDraw, ABagLeftFromBeforeScreenRecordingWasTurnedOffIsRefilledWithoutThePhotoEffects)
{
    const auto eligible = ShuffleBag::eligibleEffects(false, false);
    // The one effect in the bag is no longer eligible, so the bag counts as empty and is refilled
    // from the six that are.
    const auto draw = ShuffleBag::draw(std::vector {S::rainOnGlass}, std::optional<S> {}, eligible, seeded(3));
    ASSERT_TRUE(draw);
    std::vector<S> all {draw->pick};
    all.insert(all.end(), draw->remaining.begin(), draw->remaining.end());
    EXPECT_EQ(std::set<S>(all.begin(), all.end()), std::set<S>(eligible.begin(), eligible.end()));
    // The sets above hide repeats; equal sizes rule them out.
    EXPECT_EQ(all.size(), eligible.size());
}

} // namespace
} // namespace quillet
