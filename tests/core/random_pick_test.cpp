/*
 * Drives the random pickers with a scripted index source, so that a pick can be foretold and the
 * size of the list drawn from can be read back. The rule under test is to leave out the last pick
 * while something else remains, and to repeat it when nothing does. The last test uses the
 * built-in source instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/random_pick.h"

namespace quillet {
namespace {

using E = ScreenEffect;

// Answers the given indices in turn, remembering the counts it was asked for.
struct ScriptedRandom {
    explicit ScriptedRandom(std::vector<std::size_t> given) : answers(std::move(given)) {}
    std::vector<std::size_t> answers;
    std::vector<std::size_t> counts;
    // Lives in the struct, not in the closure, so a loop that asks for a new source each round
    // still walks on through the script.
    std::size_t next = 0;
    RandomIndex source()
    {
        // The closure holds a pointer to this object, which therefore has to outlive it. The
        // answer isn't cut to count, which lets a script go out of range.
        return [this](std::size_t count) {
            counts.push_back(count);
            return answers.empty() ? 0 : answers[next++ % answers.size()];
        };
    }
};

TEST(RandomPick, EffectEdgeCases)
{
    struct Case {
        std::vector<E> candidates;
        std::optional<E> last;
        std::optional<E> expected;
    };
    // Each row has one possible result, so the scripted indices can't change it. Two equal
    // candidates that match the last pick count as no alternative, and the pick repeats.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{}, E::snowfall, std::nullopt},
        {{E::snowfall}, E::snowfall, E::snowfall},
        {{E::snowfall, E::snowfall}, E::snowfall, E::snowfall},
        {{E::snowfall, E::fireflies}, E::snowfall, E::fireflies},
        {{E::fireflies, E::snowfall}, E::snowfall, E::fireflies},
        {{E::snowfall}, std::nullopt, E::snowfall},
    };
    for (const Case& c : cases) {
        ScriptedRandom random({5, 3, 1});
        EXPECT_EQ(randomEffectAvoiding(c.candidates, c.last, random.source()), c.expected);
    }
}

TEST(RandomPick, DrawsOnlyAmongTheOthersAndUsesTheWholeRange)
{
    const std::vector<E> candidates {E::drawnRipple, E::fireflies, E::snowfall, E::codeRain};
    ScriptedRandom random({0, 1, 2});
    std::vector<E> picks;
    for (int i = 0; i < 3; ++i)
        picks.push_back(*randomEffectAvoiding(candidates, E::fireflies, random.source()));
    EXPECT_EQ(picks, (std::vector<E> {E::drawnRipple, E::snowfall, E::codeRain}));
    // A count of 3 for four candidates shows that the last pick is removed before the draw, not
    // drawn and then rejected.
    EXPECT_EQ(random.counts, (std::vector<std::size_t> {3, 3, 3}));
}

TEST(RandomPick, WithoutALastPickEveryCandidateCanCome)
{
    const std::vector<E> candidates {E::drawnRipple, E::fireflies, E::snowfall};
    ScriptedRandom random({0, 1, 2});
    std::set<E> seen;
    for (int i = 0; i < 3; ++i)
        seen.insert(*randomEffectAvoiding(candidates, std::nullopt, random.source()));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(random.counts, (std::vector<std::size_t> {3, 3, 3}));
}

TEST(RandomPick, AnOutOfRangeSourceStaysInsideTheList)
{
    ScriptedRandom random({17});
    const auto pick = randomEffectAvoiding({E::snowfall, E::fireflies, E::wildfire}, E::wildfire, random.source());
    ASSERT_TRUE(pick);
    EXPECT_NE(*pick, E::wildfire);
}

TEST(RandomPick, ChimesCompareAsText)
{
    ScriptedRandom random({0});
    EXPECT_EQ(randomChimeAvoiding({}, std::string("quillet"), random.source()), std::nullopt);
    EXPECT_EQ(randomChimeAvoiding({"quillet"}, std::string("quillet"), random.source()), "quillet");
    EXPECT_EQ(randomChimeAvoiding({"quillet", "bell"}, std::string("quillet"), random.source()), "bell");
    // Case matters: "Quillet" matches neither entry, so both stay in the list and index 0 takes
    // the first.
    EXPECT_EQ(randomChimeAvoiding({"quillet", "bell"}, std::string("Quillet"), random.source()), "quillet");
    EXPECT_EQ(randomChimeAvoiding({"bell", "quillet"}, std::nullopt, random.source()), "bell");
}

TEST(RandomPick, SystemSourceNeverRepeatsTheLastWhileAnotherExists)
{
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(randomEffectAvoiding({E::snowfall, E::fireflies}, E::snowfall), E::fireflies);
    std::set<E> seen;
    // With two effects possible, 400 fair draws missing one of them is too unlikely to make this
    // test unsteady.
    for (int i = 0; i < 400; ++i)
        seen.insert(*randomEffectAvoiding({E::snowfall, E::fireflies, E::wildfire}, E::snowfall));
    EXPECT_EQ(seen, (std::set<E> {E::fireflies, E::wildfire}));
}

} // namespace
} // namespace quillet
