/*
 * Checks the table of cover quotes and the bag that deals out indices into it. The table tests fix
 * its sizes, list borders and text rules; the bag tests draw with chosen random sources, so each
 * shuffle can be repeated. The bag keeps its remaining indices and the last one drawn between
 * calls, and that state is what prevents repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/break_cover_quote.h"
#include "core/break_quote_bag.h"

namespace quillet {
namespace {

// The engine sits behind a shared_ptr, so copies of the returned function continue one sequence
// instead of each restarting it. The count must be at least 1, as count - 1 would wrap round at 0.
RandomIndex seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine); };
}

// Answers the same index every time: no shuffle moves anything.
RandomIndex always(std::size_t index)
{
    return [index](std::size_t) { return index; };
}

TEST(BreakCoverQuote, FiftyQuotesInFourLists)
{
    const auto all = BreakCoverQuote::all();
    ASSERT_EQ(all.size(), 50u);
    const std::size_t sizes[] = {20, 11, 5, 14};
    // Running sums of the sizes: 0, 20, 20 + 11 = 31, 31 + 5 = 36, and 36 + 14 = 50 closes the
    // table. Comparing data() pointers also proves that the lists are views into the one table and
    // not copies.
    const std::size_t firsts[] = {0, 20, 31, 36};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto list = BreakCoverQuote::list(i);
        ASSERT_EQ(list.size(), sizes[i]) << i;
        EXPECT_EQ(list.data(), all.data() + firsts[i]) << i;
    }
    EXPECT_TRUE(BreakCoverQuote::list(4).empty());
}

TEST(BreakCoverQuote, EveryRowIsAShortSayingWithAName)
{
    std::set<std::string_view> texts;
    std::map<std::string_view, int> names;
    for (const auto& quote : BreakCoverQuote::all()) {
        const std::string text(quote.text);
        EXPECT_GE(text.size(), 23u) << text;
        EXPECT_LE(text.size(), 103u) << text;
        EXPECT_GE(quote.name.size(), 4u) << text;
        EXPECT_LE(quote.name.size(), 38u) << quote.name;
        // The view sets the quotation marks and the dash itself.
        EXPECT_EQ(text.find('"'), std::string::npos) << text;
        EXPECT_NE(text.front(), ' ') << text;
        EXPECT_NE(text.back(), ' ') << text;
        EXPECT_NE(quote.name.front(), '-') << quote.name;
        for (char c : text + std::string(quote.name))
            EXPECT_TRUE(c >= ' ' && c <= '~') << "plain ASCII source strings: " << text;
        // The set holds views, so it is given quote.text, which lives in the table, and not the
        // local copy that ends with this pass of the loop.
        EXPECT_TRUE(texts.insert(quote.text).second) << "twice: " << text;
        ++names[quote.name];
    }
    // Names, unlike texts, may occur more than once, and at least one must.
    const bool someNameRepeats = std::any_of(names.begin(), names.end(), [](const auto& n) { return n.second > 1; });
    EXPECT_TRUE(someNameRepeats);
}

TEST(BreakQuoteBag, FiftyDrawsShowEveryQuoteOnce)
{
    for (unsigned seed : {1u, 2u, 3u, 42u}) {
        BreakQuoteBag bag;
        std::set<std::size_t> seen;
        for (int i = 0; i < 50; ++i) {
            // A source with the same seed is made anew for each draw, so the 50 different indices
            // come from the bag's memory and not from the random sequence.
            const auto index = bag.draw(50, seeded(seed));
            ASSERT_TRUE(index.has_value());
            EXPECT_LT(*index, 50u);
            EXPECT_TRUE(seen.insert(*index).second) << "seed " << seed << " draw " << i;
            EXPECT_EQ(bag.last(), index);
        }
        EXPECT_TRUE(bag.bag().empty());
    }
}

TEST(BreakQuoteBag, NeverTheSameQuoteTwiceInARowAcrossRefills)
{
    for (unsigned seed = 0; seed < 200; ++seed) {
        BreakQuoteBag bag;
        const auto random = seeded(seed);
        // Empty at first, so the first draw differs from it whatever its index is.
        std::optional<std::size_t> previous;
        // 150 draws are three passes of 50, so each seed crosses two refills, the places where a
        // repeat could happen.
        for (int i = 0; i < 150; ++i) {
            const auto index = bag.draw(50, random);
            ASSERT_TRUE(index.has_value());
            EXPECT_NE(index, previous) << "seed " << seed << " draw " << i;
            previous = index;
        }
    }
}

TEST(BreakQuoteBag, ARefillThatWouldRepeatSwapsItsFirstIndexAway)
{
    // A source that always answers 0 shuffles 0, 1, 2 into 1, 2, 0.
    BreakQuoteBag bag;
    std::vector<std::size_t> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.push_back(*bag.draw(3, always(0)));
    EXPECT_EQ(drawn, (std::vector<std::size_t> {1, 2, 0}));
    EXPECT_EQ(bag.last(), 0u);

    // One that always answers 1 shuffles them into 0, 2, 1: the new pass
    // would open with the last quote, so 0 trades places with the index at
    // 1 + 1.
    EXPECT_EQ(bag.draw(3, always(1)), 1u);
    // After the swap the new pass reads 1, 2, 0. The draw took the 1 from the front, which leaves
    // these two.
    EXPECT_EQ(bag.bag(), (std::vector<std::size_t> {2, 0}));
}

TEST(BreakQuoteBag, ASmallerTableDropsTheIndicesItNoLongerHas)
{
    BreakQuoteBag bag;
    // Leaves a bag filled for 50 rows, so the next draw, for 5, meets indices that are now out of
    // range.
    bag.draw(50, seeded(7));
    for (int i = 0; i < 10; ++i) {
        const auto index = bag.draw(5, seeded(unsigned(i)));
        ASSERT_TRUE(index.has_value());
        EXPECT_LT(*index, 5u);
        for (std::size_t rest : bag.bag())
            EXPECT_LT(rest, 5u);
    }
    // With no rows there is nothing to draw, and the result is empty. With a single row the
    // no-repeat rule can't hold, so the same index comes again.
    EXPECT_EQ(bag.draw(0), std::nullopt);
    BreakQuoteBag one;
    EXPECT_EQ(one.draw(1), 0u);
    EXPECT_EQ(one.draw(1), 0u);
}

} // namespace
} // namespace quillet
