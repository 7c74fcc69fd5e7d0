/*
 * Holds five enums to the exact names that stand for their cases. A `Names` specialisation lists
 * the expected spellings by hand, and the typed suite runs the same three checks on every type in
 * `Vocabularies`: order, parsing back, and refusal of near misses. Because the lists don't come
 * from `toString`, a renamed, moved or added case fails until its list is changed too. Two plain
 * tests then cover the screen recording rule and the titles.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/companion.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {
namespace {

// The names in declaration order, as the settings file spells them.
template <class E>
struct Names;

// The primary template has no body, so a type put into `Vocabularies` without its own
// specialisation doesn't compile.
template <>
struct Names<ScreenEffect> {
    static std::vector<std::string> names()
    {
        return {"drawnRipple", "realRipple", "rainOnGlass", "cloudyFog", "fireflies", "snowfall", "wildfire",
            "codeRain", "lighthouse", "redAlert"};
    }
};

template <>
struct Names<PanelLook> {
    static std::vector<std::string> names() { return {"black", "smoked", "liquidGlass", "liquidGlassClear"}; }
};

template <>
struct Names<PillHiding> {
    static std::vector<std::string> names() { return {"show", "hint", "hidden"}; }
};

template <>
struct Names<OutlineLook> {
    static std::vector<std::string> names()
    {
        return {"ruby", "emerald", "citrine", "sapphire", "amethyst", "moonlight", "rainbow", "aurora", "twilight",
            "wick"};
    }
};

template <>
struct Names<Companion> {
    static std::vector<std::string> names()
    {
        return {"noodles", "soupPot", "tea", "coffee", "bread", "plant", "tree", "moon", "constellation",
            "hourglass", "marbleJar", "tetris", "battery", "candle", "quillet", "cat", "fish", "dog"};
    }
};

// Texts that are near a name but are not it.
std::vector<std::string> nearMisses(const std::string& name)
{
    // "realRipple" gives "RealRipple", "REALRIPPLE", "realripple", "real Ripple", "real ripple",
    // and the name with a space before or after it.
    std::vector<std::string> out;
    std::string upperFirst = name;
    // Needs a name that isn't empty and starts with a small letter, or the result would equal the
    // name. The cast matters because `toupper` is undefined for negative char values.
    upperFirst[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    out.push_back(upperFirst);
    std::string allUpper, allLower, spaced;
    for (char c : name) {
        allUpper += char(std::toupper(static_cast<unsigned char>(c)));
        allLower += char(std::tolower(static_cast<unsigned char>(c)));
        if (std::isupper(static_cast<unsigned char>(c)))
            spaced += ' ';
        spaced += c;
    }
    out.push_back(allUpper);
    // A name without capitals, such as "tea", is its own lower-case form. Adding it would make the
    // test demand that a valid name be refused.
    if (allLower != name)
        out.push_back(allLower);
    // Spaces go in before capitals, so a name without any comes out unchanged and must be left out
    // for the same reason.
    if (spaced != name) {
        out.push_back(spaced);
        std::string spacedLower;
        for (char c : spaced)
            spacedLower += char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(spacedLower);
    }
    out.push_back(" " + name);
    out.push_back(name + " ");
    return out;
}

template <class E>
class StoredVocabulary : public ::testing::Test { };

using Vocabularies = ::testing::Types<ScreenEffect, PanelLook, PillHiding, OutlineLook, Companion>;
TYPED_TEST_SUITE(StoredVocabulary, Vocabularies);

TYPED_TEST(StoredVocabulary, ListsEveryCaseOnceInDeclarationOrder)
{
    const auto names = Names<TypeParam>::names();
    const auto cases = allCases<TypeParam>();
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(cases.size(), names.size());
    std::set<TypeParam> seen;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The numeric value must equal the position, so these enums count up from 0 without gaps.
        EXPECT_EQ(std::size_t(cases[i]), i) << names[i];
        EXPECT_EQ(toString(cases[i]), names[i]);
        // `insert` reports false in `second` when the case was already in the set.
        EXPECT_TRUE(seen.insert(cases[i]).second) << names[i];
    }
}

TYPED_TEST(StoredVocabulary, EveryNameParsesBackToItsCase)
{
    for (const auto c : allCases<TypeParam>())
        EXPECT_EQ(fromString<TypeParam>(toString(c)), c) << toString(c);
}

TYPED_TEST(StoredVocabulary, OtherCapitalsSpacesAndEmptyTextNameNoCase)
{
    EXPECT_EQ(fromString<TypeParam>(""), std::nullopt);
    for (const auto& name : Names<TypeParam>::names())
        for (const auto& miss : nearMisses(name))
            EXPECT_EQ(fromString<TypeParam>(miss), std::nullopt) << '"' << miss << '"';
}

TEST(ScreenEffectVocabulary, OnlyThePhotoEffectsNeedScreenRecording)
{
    std::vector<ScreenEffect> needing;
    for (const auto effect : allCases<ScreenEffect>())
        if (needsScreenRecording(effect))
            needing.push_back(effect);
    // Comparing whole vectors also fixes the order, which is the one `allCases` gives.
    EXPECT_EQ(needing,
        (std::vector<ScreenEffect> {ScreenEffect::realRipple, ScreenEffect::rainOnGlass, ScreenEffect::cloudyFog}));
}

TEST(ScreenEffectVocabulary, EveryCaseHasATitle)
{
    for (const auto effect : allCases<ScreenEffect>())
        EXPECT_FALSE(title(effect).empty()) << toString(effect);
    // Titles are separate from the stored names: `liquidGlass` is stored under that name but shown
    // as "Glass".
    EXPECT_EQ(title(ScreenEffect::drawnRipple), "Drawn ripple");
    EXPECT_EQ(title(PanelLook::liquidGlass), "Glass");
    EXPECT_EQ(title(PillHiding::hint), "Hide, keep a thin line");
}

} // namespace
} // namespace quillet
