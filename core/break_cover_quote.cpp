/*
 * Holds the break quotes in one constant table and hands out views of it, either whole or one
 * themed list at a time. The lists have no storage of their own: each is a run of neighbouring
 * entries, found by adding up the sizes in kListSizes. The order of the table and those sizes
 * therefore have to change together. Nothing is copied or allocated, and the spans stay valid for
 * the whole run because the table and its string literals have static storage.
 */
#include "core/break_cover_quote.h"

#include <numeric>

namespace quillet {

namespace {

// English sources, also the keys of their translations.
constexpr std::array<BreakCoverQuote, BreakCoverQuote::kCount> kQuotes {{
    // rest and breaks: 0-19
    {"A rested mind finds the answer the tired one walked past.",
        "Old Tamsin, the net mender"},
    {"The kettle does not boil faster for being watched. Neither do you.",
        "The baker of Hollow Lane"},
    {"Stop before you are empty, and you will have something left to give.",
        "Nurse Adaeze, on the night ward"},
    {"Even the tide goes out twice a day, and nobody calls it lazy.",
        "Harbour master Ives"},
    {"A pause is not the end of the work. It is part of the work.",
        "A stonemason's notebook"},
    {"Rest is the field lying fallow, so next year's crop comes in strong.",
        "Grandmother Sol"},
    {"The oar that never leaves the water tires the rower first.",
        "Teo, the river guide"},
    {"Sit down for a moment. The world will still be here when you stand.",
        "Nurse Adaeze, on the night ward"},
    {"Five quiet minutes can mend what an hour of pushing would break.",
        "Old Tamsin, the net mender"},
    {"A bow kept strung all day has lost its spring by evening.",
        "Mira Holt, Field Notes"},
    {"Breathe out slowly. Let your shoulders remember where they belong.",
        "Nurse Adaeze, on the night ward"},
    {"The best bread rises while the baker is resting.",
        "The baker of Hollow Lane"},
    {"You are allowed to put it down. It will wait for you.",
        "Wren, in The Long Afternoon"},
    {"Nobody ever finished a long walk by refusing to stop for water.",
        "Teo, the river guide"},
    {"A short rest now is cheaper than a long one later.",
        "A stonemason's notebook"},
    {"Stretch like a cat in a patch of sun. Cats know things.",
        "Wren, in The Long Afternoon"},
    {"Let the work cool a little; you will see its shape more clearly.",
        "Juno Pell, painter"},
    {"Rest is how the strength finds its way back into your arms.",
        "Grandmother Sol"},
    {"A song needs its silences as much as it needs its notes.",
        "Juno Pell, painter"},
    {"Step away. One fresh look later is worth ten tired looks now.",
        "Mira Holt, Field Notes"},
    // eyes: 20-30
    {"Look at something far away. Your eyes were made for horizons, not only for screens.",
        "The lamp keeper of Far Point"},
    {"Blink slowly a few times. Your eyes have been holding their breath.",
        "Nurse Adaeze, on the night ward"},
    {"Find the farthest thing you can see and let your gaze rest on it for a while.",
        "Harbour master Ives"},
    {"Close your eyes and count ten breaths. The light will still be there.",
        "Grandmother Sol"},
    {"Eyes that wander to the window come back sharper.",
        "Juno Pell, painter"},
    {"Let your eyes soften, the way a lake goes still at dusk.",
        "Teo, the river guide"},
    {"A screen is a small window. Go and look out of a big one.",
        "Wren, in The Long Afternoon"},
    {"Cup your warm palms over your closed eyes and let the dark do its work.",
        "Nurse Adaeze, on the night ward"},
    {"Follow a cloud, a bird or a passing car. Your eyes like to move.",
        "Mira Holt, Field Notes"},
    {"Near work tightens the eye; distance lets it breathe again.",
        "The lamp keeper of Far Point"},
    {"Look up and around. The room has colours you stopped noticing.",
        "Juno Pell, painter"},
    // attention: 31-35
    {"Attention is a lamp. It burns brighter when you let it cool between uses.",
        "The lamp keeper of Far Point"},
    {"Your focus is not gone. It is gathering itself for the next round.",
        "Mira Holt, Field Notes"},
    {"Notice one sound you had not heard until now.",
        "Wren, in The Long Afternoon"},
    {"A wandering mind is often a mind asking for a break.",
        "Old Tamsin, the net mender"},
    {"The thought you chase comes back on its own once you stop chasing it.",
        "Grandmother Sol"},
    // unhurried work: 36-49
    {"Slow and steady is not a race plan. It is how good things get made.",
        "A stonemason's notebook"},
    {"The river cuts its canyon with patience, not with force.",
        "Teo, the river guide"},
    {"Do one thing, then the next. The pile shrinks either way.",
        "The baker of Hollow Lane"},
    {"Hurry ties knots. Patience unties them.",
        "Old Tamsin, the net mender"},
    {"Good work is built in rounds, not in one long shout.",
        "A stonemason's notebook"},
    {"A garden does not grow in a day, and it never tries to.",
        "Grandmother Sol"},
    {"Measure twice, rest once, then cut clean.",
        "A stonemason's notebook"},
    {"A mountain is climbed one bend at a time, with stops to look back.",
        "Teo, the river guide"},
    {"Tomorrow's you will thank today's you for stopping on time.",
        "Wren, in The Long Afternoon"},
    {"Steady hands come from rested ones.",
        "The baker of Hollow Lane"},
    {"There is no prize for the most tired person in the room.",
        "Harbour master Ives"},
    {"Work like a lighthouse: steady, patient and in no hurry at all.",
        "The lamp keeper of Far Point"},
    {"Take the long way round now and then. That is where the ideas wait.",
        "Mira Holt, Field Notes"},
    {"A day of even rounds beats a day of sprints and slumps.",
        "Harbour master Ives"},
}};

// Stops the build when the list sizes no longer add up to the table's length: 20 + 11 + 5 + 14 =
// 50. It compares only the totals. A quote moved from one theme to another keeps the sum at 50, so
// its two sizes must be adjusted by hand. Nor does it count the quotes written above: the array is
// declared with kCount entries, so one quote too many fails to compile, but one too few leaves an
// empty entry at the end.
static_assert(std::accumulate(BreakCoverQuote::kListSizes.begin(), BreakCoverQuote::kListSizes.end(), std::size_t(0))
    == BreakCoverQuote::kCount);

} // namespace

// The span points straight into the table, so an index into it is the quote's place in the joined
// order, and callers may keep the span or the views inside it.
std::span<const BreakCoverQuote> BreakCoverQuote::all() { return kQuotes; }

// Cuts one list out of the joined table. An index here counts from the list's own start: entry 0
// of list 1 is entry 20 of all().
std::span<const BreakCoverQuote> BreakCoverQuote::list(std::size_t which)
{
    // A number past the last list gives an empty span, so callers that may pass one need to check
    // for that before indexing. The test also has to come before kListSizes[which] is read below;
    // 4 is already out of range.
    if (which >= kListSizes.size())
        return {};
    // The start of a list is the sum of the sizes before it. For list 2 that is 20 + 11 = 31, and
    // for list 0 the loop does not run, leaving 0.
    std::size_t first = 0;
    for (std::size_t i = 0; i < which; ++i)
        first += kListSizes[i];
    // For list 2 this covers 5 entries from 31, so 31 to 35. The last list starts at 36 and runs
    // 14 entries, ending exactly at the table's 50; subspan does not clamp, so it relies on the
    // sizes adding up as asserted above.
    return all().subspan(first, kListSizes[which]);
}

} // namespace quillet
