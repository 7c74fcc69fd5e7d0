/*
 * Holds each companion's title, description and category in one table, read through three small
 * lookups. categoryCompanions filters the cases by that same table, so a companion's category is
 * set in a single place.
 */
#include "core/companion.h"

#include "core/cases_where.h"

namespace quillet {

// Stops the build when the number of listed cases changes, a reminder that the row table below
// must change too.
static_assert(allCases<Companion>().size() == 18);
static_assert(fromString<Companion>("quillet") == Companion::quillet);

namespace {

struct CompanionRow {
    std::string_view title;
    std::string_view detail;
    CompanionCategory category;
};

// The enum value is the index, so the rows must stay in the order of the enum's cases; a row out
// of place would give its neighbours the wrong texts. Titles need not match case names: tetris, at
// index 11, is titled "Falling blocks". The value must be one of the declared cases, as the index
// isn't checked.
const CompanionRow& row(Companion companion)
{
    using C = CompanionCategory;
    static constexpr CompanionRow rows[] {
        {"Noodle bowl", "A hot bowl of noodles, gently rocking side to side while its steam rises.", C::cooking},
        {"Soup pot", "A pot of soup, its steam growing from small to big, again and again.", C::cooking},
        {"Tea", "A steaming mug of tea, the tea bag's tag swinging gently.", C::cooking},
        {"Pour-over coffee", "Coffee dripping through a pour-over into the cup, one drop at a time.", C::cooking},
        {"Rising bread", "Dough in its tin, slowly swelling and settling as it rises.", C::cooking},
        {"Plant", "A little plant swaying gently in its pot.", C::growing},
        {"Tree", "A round tree, its crown swaying in a soft breeze.", C::growing},
        {"Moon", "A crescent moon softly glowing, a small star twinkling beside it.", C::growing},
        {"Constellation", "The Big Dipper, its seven stars twinkling one after another.", C::growing},
        {"Hourglass", "Sand trickling through an hourglass, grain by grain.", C::filling},
        {"Marble jar", "A marble dropping into a jar every couple of seconds.", C::filling},
        {"Falling blocks", "A block dropping into a little well and clearing the row.", C::filling},
        {"Battery", "A battery charging, one cell at a time, over and over.", C::filling},
        {"Candle", "A candle with a softly flickering flame.", C::filling},
        {"Quillet", "Looks around while the timer runs.", C::pets},
        {"Sleepy cat", "A cat asleep beside you, breathing slowly as a little z drifts up.", C::pets},
        {"Goldfish", "A goldfish swimming slowly back and forth in its bowl.", C::pets},
        {"Dozing dog", "A dog dozing beside you, breathing slowly, now and then wagging its tail.", C::pets},
    };
    return rows[static_cast<int>(companion)];
}

} // namespace

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view companionTitle(Companion companion) { return row(companion).title; }
std::string_view companionDetail(Companion companion) { return row(companion).detail; }
CompanionCategory companionCategory(Companion companion) { return row(companion).category; }

// For pets this gives quillet, cat, fish and dog.
std::vector<Companion> categoryCompanions(CompanionCategory category)
{
    return casesWhere<Companion>([category](Companion c) { return companionCategory(c) == category; });
}

} // namespace quillet
