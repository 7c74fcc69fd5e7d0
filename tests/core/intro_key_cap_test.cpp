/*
 * Checks how a set of modifier flags and a key's text become a row of drawn key caps. The flags
 * give the leading caps and the key the last one, and each cap carries a width that decides the
 * size of its face. Summaries of width and visible text let a whole row be compared at once.
 */
#include <gtest/gtest.h>

#include "core/intro_key_cap.h"

namespace quillet {
namespace {

using W = IntroKeyCap::Width;
using M = EffectShortcut::Modifiers;

std::vector<std::pair<W, std::string>> summary(const std::vector<IntroKeyCap>& caps)
{
    // A modifier cap has an empty legend, so its name stands in as the visible text.
    std::vector<std::pair<W, std::string>> out;
    for (const auto& cap : caps)
        out.push_back({cap.width, cap.legend.empty() ? cap.name : cap.legend});
    return out;
}

TEST(IntroKeyCap, CapsReadAsOnAPcKeyboardInAFixedOrder)
{
    // The flags are bits and carry no order of their own; the caps still come out as ctrl, alt,
    // shift, super and then the key.
    EXPECT_EQ(summary(IntroKeyCap::caps({M::command | M::control}, "F5")),
        (std::vector<std::pair<W, std::string>> {{W::mid, "ctrl"}, {W::wide, "super"}, {W::small, "F5"}}));
    EXPECT_EQ(summary(IntroKeyCap::caps({M::shift | M::command | M::option | M::control}, "Space")),
        (std::vector<std::pair<W, std::string>> {
            {W::mid, "ctrl"}, {W::mid, "alt"}, {W::mid, "shift"}, {W::wide, "super"}, {W::wide, "Space"}}));
    // A modifier cap has no legend, the key's own cap no name or sign.
    const auto caps = IntroKeyCap::caps({M::shift}, "E");
    EXPECT_EQ(caps[0], (IntroKeyCap {W::mid, "shift", "\u21E7", ""}));
    EXPECT_EQ(caps[1], (IntroKeyCap {W::small, "", "", "E"}));
}

TEST(IntroKeyCap, KeyWidthAndLegendSizeCountCharactersNotBytes)
{
    // Three characters of two bytes each still make a small cap.
    EXPECT_EQ(IntroKeyCap::caps({}, "\u00C4\u00D6\u00DC").back().width, W::small);
    // This letter is one character but two bytes in UTF-8. Counting bytes would give it the 22 of
    // a two-character legend such as F5 instead of 36.
    EXPECT_EQ((IntroKeyCap {W::small, "", "", "\u00DF"}).legendPointSize(), 36);
    EXPECT_EQ((IntroKeyCap {W::small, "", "", "F5"}).legendPointSize(), 22);
}

TEST(IntroKeyCap, WidthNamesAndSizes)
{
    EXPECT_EQ(IntroKeyCap::widthFromName("mid"), W::mid);
    // Names match with their exact case, and an unknown one gives no width instead of a default.
    EXPECT_EQ(IntroKeyCap::widthFromName("Mid"), std::nullopt);
    EXPECT_EQ(IntroKeyCap::widthName(W::wide), "wide");
    EXPECT_EQ(IntroKeyCap::faceWidth(W::small), 70.5);
    EXPECT_EQ(IntroKeyCap::faceWidth(W::mid), 78.0);
    EXPECT_EQ(IntroKeyCap::faceWidth(W::wide), 93.5);
}

} // namespace
} // namespace quillet
