#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/effect_shortcut.h"

namespace quillet {
namespace {

using M = EffectShortcut::Modifiers;

TEST(EffectShortcut, DefaultIsControlOptionCommandE)
{
    const auto d = EffectShortcut::defaultShortcut();
    EXPECT_EQ(d.keyCode, 14);
    EXPECT_EQ(d.modifiers.rawValue, 11);
    EXPECT_TRUE(d.modifiers.contains(M::control | M::option | M::command));
    EXPECT_FALSE(d.modifiers.contains(M::shift));
    EXPECT_EQ(d.text(), "14:11");
    EXPECT_EQ((EffectShortcut {0, {M::command | M::shift}}).text(), "0:12");
}

TEST(EffectShortcut, ParsesTwoDecimalPiecesThatFitTheirFields)
{
    struct Case {
        const char* text;
        std::optional<EffectShortcut> expected;
    };
    const Case cases[] = {
        {"14:11", EffectShortcut {14, {11}}},
        {"49:8", EffectShortcut {49, {8}}},
        {"49::8", EffectShortcut {49, {8}}},
        {":49:8:", EffectShortcut {49, {8}}},
        {"0:0", EffectShortcut {0, {0}}},
        {"65535:255", EffectShortcut {65535, {255}}},
        {"+14:+11", EffectShortcut {14, {11}}},
        {"007:016", EffectShortcut {7, {16}}}, // bits above the members are kept
        {"-0:0", EffectShortcut {0, {0}}},
        {"", std::nullopt},
        {":", std::nullopt},
        {"14", std::nullopt},
        {"14:", std::nullopt},
        {"1:2:3", std::nullopt},
        {"none", std::nullopt},
        {"e:11", std::nullopt},
        {"14:x", std::nullopt},
        {"14:1a", std::nullopt},
        {" 14:11", std::nullopt},
        {"14.0:11", std::nullopt},
        {"65536:11", std::nullopt},
        {"14:256", std::nullopt},
        {"-1:11", std::nullopt},
        {"14:-11", std::nullopt},
        {"+:11", std::nullopt},
        {"99999999999999999999999:1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectShortcut::parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(EffectShortcut, TextFormReadsBack)
{
    for (const EffectShortcut s : {EffectShortcut::defaultShortcut(), EffectShortcut {0, {12}},
             EffectShortcut {65535, {255}}, EffectShortcut {49, {0}}})
        EXPECT_EQ(EffectShortcut::parse(s.text()), s) << s.text();
}

TEST(EffectShortcut, KeyEquivalents)
{
    struct Case {
        std::uint16_t keyCode;
        const char* typed;
        std::string expected;
    };
    const Case cases[] = {
        {49, "", " "}, // Space
        {36, "", "\r"},
        {48, "", "\t"},
        {51, "", "\b"},
        {53, "", "\x1B"},
        {117, "", "\uF728"},
        {123, "", "\uF702"},
        {124, "", "\uF703"},
        {126, "", "\uF700"},
        {125, "", "\uF701"},
        {115, "", "\uF729"},
        {119, "", "\uF72B"},
        {116, "", "\uF72C"},
        {121, "", "\uF72D"},
        {122, "", "\uF704"}, // F1
        {120, "", "\uF705"}, // F2
        {109, "", "\uF70D"}, // F10
        {90, "", "\uF717"}, // F20
        {76, "", ""}, // Enter has a symbol but no menu character
        {122, "x", "\uF704"}, // named keys ignore the layout
        {14, "e", "e"},
        {14, "E", "e"},
        {12, "a", "a"}, // another layout
        {43, ",", ","},
        {14, "", ""}, // the layout cannot name it
        {200, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectShortcut::keyEquivalent(c.keyCode, c.typed), c.expected) << c.keyCode << " '" << c.typed << "'";
}

TEST(EffectShortcut, KeyEquivalentWithoutALayoutUsesTheUsKeyboard)
{
    EXPECT_EQ(EffectShortcut::keyEquivalent(14), "e");
    EXPECT_EQ(EffectShortcut::keyEquivalent(0), "a");
    EXPECT_EQ(EffectShortcut::keyEquivalent(18), "1");
    EXPECT_EQ(EffectShortcut::keyEquivalent(50), "`");
    EXPECT_EQ(EffectShortcut::keyEquivalent(49), " ");
    EXPECT_EQ(EffectShortcut::keyEquivalent(122), "\uF704");
    EXPECT_EQ(EffectShortcut::keyEquivalent(76), "");
    EXPECT_EQ(EffectShortcut::keyEquivalent(10), ""); // no key of the US layout
}

TEST(EffectShortcut, KeyNames)
{
    EXPECT_EQ(EffectShortcut::keyName(49, "x"), "Space");
    EXPECT_EQ(EffectShortcut::keyName(36, ""), "↩");
    EXPECT_EQ(EffectShortcut::keyName(111, ""), "F12");
    EXPECT_EQ(EffectShortcut::keyName(14, "e"), "E");
    EXPECT_EQ(EffectShortcut::keyName(14, ""), "?");
}

} // namespace
} // namespace quillet
