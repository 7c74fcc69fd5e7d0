/*
 * Pins the catalogue of outline looks and companions: raw names, titles, groups and, for the
 * looks, the number of colours. Each enum is compared with a table of rows whose size must match,
 * so a new case fails here until it has a row. Group and category lists are then checked against
 * the same enums, which ties the per-item answer to the list answer.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "core/companion.h"
#include "core/outline_look.h"

namespace quillet {
namespace {

TEST(OutlineLookTest, EveryLooksTitleGroupAndColours)
{
    using G = OutlineLookGroup;
    struct Row {
        OutlineLook look;
        std::string_view raw, title;
        G group;
        std::size_t colours; // 0 = none
    };
    const Row rows[] {
        {OutlineLook::ruby, "ruby", "Ruby", G::oneColour, 1},
        {OutlineLook::emerald, "emerald", "Emerald", G::oneColour, 1},
        {OutlineLook::citrine, "citrine", "Citrine", G::oneColour, 1},
        {OutlineLook::sapphire, "sapphire", "Sapphire", G::oneColour, 1},
        {OutlineLook::amethyst, "amethyst", "Amethyst", G::oneColour, 1},
        {OutlineLook::moonlight, "moonlight", "Moonlight", G::oneColour, 1},
        {OutlineLook::rainbow, "rainbow", "Rainbow", G::blends, 7},
        {OutlineLook::aurora, "aurora", "Aurora", G::blends, 3},
        {OutlineLook::twilight, "twilight", "Twilight", G::blends, 4},
        {OutlineLook::wick, "wick", "Wick", G::otherLooks, 0},
    };
    // Guards against a look missing from the rows. Since each row names its look, their order
    // doesn't matter here, unlike in the companion test.
    ASSERT_EQ(std::size(rows), allCases<OutlineLook>().size());
    for (const Row& r : rows) {
        EXPECT_EQ(toString(r.look), r.raw);
        EXPECT_EQ(fromString<OutlineLook>(r.raw), r.look);
        EXPECT_EQ(lookTitle(r.look), r.title);
        EXPECT_FALSE(lookDetail(r.look).empty());
        EXPECT_EQ(lookGroup(r.look), r.group);
        const auto colours = lookColours(r.look);
        // A look without colours returns an empty optional, which is counted as 0 so that it can
        // share the table with the others.
        EXPECT_EQ(colours ? colours->rich.size() : 0u, r.colours) << r.raw;
        if (colours) {
            // Places run up to 1 along the line, so a blend must end at exactly 1. A single colour
            // has just one stop, at 0.
            EXPECT_EQ(colours->rich.back().place, r.colours > 1 ? 1 : 0);
        }
    }
    EXPECT_EQ(lookDetail(OutlineLook::wick), "A line grows around the notch with a tiny flame at its tip as the focus runs.");
    // The third stop is compared exactly, with its channels as bytes over 255, so a rounded
    // decimal in the palette would fail.
    EXPECT_EQ(lookColours(OutlineLook::twilight)->rich[2].colour, (LineColours::RGB {1, 0x2E / 255.0, 0x54 / 255.0}));
    EXPECT_EQ(fromString<OutlineLook>("Ruby"), std::nullopt);
    EXPECT_EQ(fromString<OutlineLook>(""), std::nullopt);
}

TEST(OutlineLookTest, GroupsListTheirLooksInOrder)
{
    EXPECT_EQ(groupLooks(OutlineLookGroup::oneColour).size(), 6u);
    // The parentheses hold the commas of the list together inside the macro; the one-element list
    // further down needs none.
    EXPECT_EQ(groupLooks(OutlineLookGroup::blends),
        (std::vector {OutlineLook::rainbow, OutlineLook::aurora, OutlineLook::twilight}));
    EXPECT_EQ(groupLooks(OutlineLookGroup::otherLooks), std::vector {OutlineLook::wick});
    EXPECT_EQ(groupTitle(OutlineLookGroup::oneColour), "One colour");
    EXPECT_EQ(groupTitle(OutlineLookGroup::blends), "Blends");
    EXPECT_EQ(groupTitle(OutlineLookGroup::otherLooks), "Other looks");
}

TEST(CompanionTest, EveryCompanionsTitleAndCategory)
{
    using C = CompanionCategory;
    struct Row {
        std::string_view raw, title;
        C category;
    };
    const Row rows[] {
        {"noodles", "Noodle bowl", C::cooking},
        {"soupPot", "Soup pot", C::cooking},
        {"tea", "Tea", C::cooking},
        {"coffee", "Pour-over coffee", C::cooking},
        {"bread", "Rising bread", C::cooking},
        {"plant", "Plant", C::growing},
        {"tree", "Tree", C::growing},
        {"moon", "Moon", C::growing},
        {"constellation", "Constellation", C::growing},
        {"hourglass", "Hourglass", C::filling},
        {"marbleJar", "Marble jar", C::filling},
        {"tetris", "Falling blocks", C::filling},
        {"battery", "Battery", C::filling},
        {"candle", "Candle", C::filling},
        {"quillet", "Quillet", C::pets},
        {"cat", "Sleepy cat", C::pets},
        {"fish", "Goldfish", C::pets},
        {"dog", "Dozing dog", C::pets},
    };
    // Must stop the test on a mismatch, because the loop uses one index for both the rows and the
    // cases.
    ASSERT_EQ(std::size(rows), allCases<Companion>().size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Rows are paired with companions by position alone, so moving a case in the enum means
        // moving its row as well.
        const Companion c = allCases<Companion>()[i];
        EXPECT_EQ(toString(c), rows[i].raw);
        EXPECT_EQ(companionTitle(c), rows[i].title);
        EXPECT_FALSE(companionDetail(c).empty());
        EXPECT_EQ(companionCategory(c), rows[i].category) << rows[i].raw;
    }
    EXPECT_EQ(companionDetail(Companion::quillet), "Looks around while the timer runs.");
    // Raw names must match in case too: soupPot and marbleJar are the accepted spellings.
    EXPECT_EQ(fromString<Companion>("souppot"), std::nullopt);
    EXPECT_EQ(fromString<Companion>("MarbleJar"), std::nullopt);
    EXPECT_EQ(fromString<Companion>(""), std::nullopt);
}

TEST(CompanionTest, CategoriesHoldEveryCompanionOnce)
{
    std::vector<Companion> all;
    std::vector<std::size_t> counts;
    for (const CompanionCategory category : allCases<CompanionCategory>()) {
        const auto members = categoryCompanions(category);
        counts.push_back(members.size());
        // Members are appended in category order, which the comparison below depends on.
        all.insert(all.end(), members.begin(), members.end());
    }
    // The counts show which category gained or lost a member: 5 + 4 + 5 + 4 = 18, the number of
    // companions.
    EXPECT_EQ(counts, (std::vector<std::size_t> {5, 4, 5, 4}));
    const auto cases = allCases<Companion>();
    // Equality with the full list holds only while the enum keeps each category's companions
    // together, in the order of the categories. A new companion therefore belongs next to its own
    // group and not at the end of the enum.
    EXPECT_EQ(all, std::vector<Companion>(cases.begin(), cases.end())); // in case order, none twice
    EXPECT_EQ(categoryTitle(CompanionCategory::filling), "Filling up");
    EXPECT_EQ(categoryTitle(CompanionCategory::pets), "Pets");
}

} // namespace
} // namespace quillet
