/*
 * Checks the keyboard shortcut value from its stored text to what is shown, registered and
 * refused. A shortcut is a key code and a set of modifier bits; parse() and text() convert it to
 * and from "code:bits", and the other methods derive menu characters, names, Carbon flags and
 * refusals from those two numbers. Extra modifier bits survive parsing and count in comparisons,
 * but are dropped when shown or registered. The last test covers KeyPosition, which maps the same
 * key codes to XKB key names and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/effect_shortcut.h"
#include "core/key_position.h"

namespace quillet {
namespace {

using M = EffectShortcut::Modifiers;

TEST(EffectShortcut, DefaultIsControlOptionCommandE)
{
    const auto d = EffectShortcut::defaultShortcut();
    EXPECT_EQ(d.keyCode, 14);
    // Control is 1, Option 2, Shift 4 and Command 8, so Control, Option and Command add up to 11.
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
    // Empty pieces are skipped, which is why doubled, leading and trailing colons pass, but
    // exactly two pieces must remain. Each is decimal, so 007 is 7 and 016 is 16, not octal. A
    // sign is allowed if the value still fits: -0 passes, -1 does not. The key code has 16 bits
    // and the modifiers 8, so 65536 and 256 are refused rather than wrapped. Spaces are not
    // trimmed.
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
    // The pairs include both field maximums and a shortcut without modifiers, so stored text loses
    // nothing at the edges.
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
    // Named keys are looked up by code before the typed text is considered, so F1 stays F1 even
    // when the layout reports x. Arrow, paging and function keys use AppKit's private characters;
    // F1 is F704, so F10 is F704 + 9 = F70D. Other keys take the typed text in lower case, since a
    // capital in a menu key equivalent would imply Shift. An empty result means there is no
    // character to show.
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
    // Leaving out the typed text is not the same as passing an empty one: key 14 gives "e" here
    // from the US layout, but nothing when the layout was asked and had no answer.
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
    // Names for display are upper case, the reverse of the menu character, and a key without a
    // name shows a question mark instead of an empty string.
    EXPECT_EQ(EffectShortcut::keyName(14, "e"), "E");
    EXPECT_EQ(EffectShortcut::keyName(14, ""), "?");
}

TEST(EffectShortcut, ModifiersShowNameAndConvertInTheirOrder)
{
    struct Case {
        std::uint8_t raw;
        const char* symbols;
        std::vector<std::string> names;
        std::uint32_t carbon;
        const char* keyCaps;
    };
    // The order is fixed as Control, Option, Shift, Command, however the bits were combined.
    // Carbon flags simply add up: 11 gives 0x1000 + 0x800 + 0x100 = 0x1900. The key cap form uses
    // Alt and Super for Option and Command.
    const Case cases[] = {
        {0, "", {}, 0, "E"},
        {M::control, "⌃", {"Control"}, 0x1000, "Ctrl+E"},
        {M::option, "⌥", {"Option"}, 0x800, "Alt+E"},
        {M::shift, "⇧", {"Shift"}, 0x200, "Shift+E"},
        {M::command, "⌘", {"Command"}, 0x100, "Super+E"},
        {11, "⌃⌥⌘", {"Control", "Option", "Command"}, 0x1900, "Ctrl+Alt+Super+E"},
        {15, "⌃⌥⇧⌘", {"Control", "Option", "Shift", "Command"}, 0x1B00, "Ctrl+Alt+Shift+Super+E"},
        // Bits above the members show and register as nothing.
        {16, "", {}, 0, "E"},
        {27, "⌃⌥⌘", {"Control", "Option", "Command"}, 0x1900, "Ctrl+Alt+Super+E"},
    };
    for (const auto& c : cases) {
        // The cast makes the trace print a number; an eight-bit value would stream as a character.
        SCOPED_TRACE(int(c.raw));
        const M m {c.raw};
        EXPECT_EQ(m.symbols(), c.symbols);
        EXPECT_EQ(m.names(), c.names);
        EXPECT_EQ(m.carbonFlags(), c.carbon);
        // Going through Carbon loses the bits above the four members, so 27 comes back as 11 and
        // the expected value has to be masked.
        EXPECT_EQ(M::fromCarbonFlags(c.carbon).rawValue, c.raw & M::members);
        EXPECT_EQ((EffectShortcut {14, m}).keyCapText("E"), c.keyCaps);
    }
    // Other Carbon flags (caps lock 0x400, the right-hand keys) are ignored.
    EXPECT_EQ(M::fromCarbonFlags(0x1900 | 0x400 | 0x4000).rawValue, 11);
    // A set compares by its whole raw value.
    EXPECT_NE((M {27}), (M {11}));
}

TEST(EffectShortcut, SymbolAndSpokenTexts)
{
    const auto d = EffectShortcut::defaultShortcut();
    EXPECT_EQ(d.symbolText("E"), "⌃⌥⌘E");
    EXPECT_EQ(d.spokenText("E"), "Control Option Command E");
    // The spoken form of the key caps swaps Option for Alt and Command for Super, so it matches
    // keyCapText() and not symbolText().
    EXPECT_EQ(d.keyCapSpokenText("E"), "Control Alt Super E");
    EXPECT_EQ((EffectShortcut {49, {0}}).spokenText("Space"), "Space");
    EXPECT_EQ((EffectShortcut {40, {M::command | M::shift}}).symbolText("K"), "⇧⌘K");
}

TEST(EffectShortcut, OnlyControlOrCommandMakeAShortcutThatMayBeHeld)
{
    struct Case {
        const char* text;
        bool holds;
        std::uint8_t registered;
    };
    // Option and Shift alone do not count as holding, and neither does the unknown bit 16.
    // registeredModifiers() only masks and does not judge: it returns 6 for Option with Shift
    // although that shortcut may not be held.
    const Case cases[] = {
        {"14:11", true, 11},
        {"14:27", true, 11},
        {"14:1", true, 1},
        {"14:8", true, 8},
        {"14:0", false, 0},
        {"53:0", false, 0},
        {"14:16", false, 0},
        {"14:4", false, 4},
        {"14:6", false, 6},
    };
    for (const auto& c : cases) {
        const auto s = EffectShortcut::parse(c.text);
        // The optional is dereferenced below, so a failed parse has to end the test.
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->holdsCommandOrControl(), c.holds) << c.text;
        EXPECT_EQ(s->registeredModifiers(), c.registered) << c.text;
    }
}

TEST(EffectShortcut, RefusalRulesInTheirOrder)
{
    using R = EffectShortcut::Refusal;
    // These have to be compile-time constants. A | S is an int, and the braces below accept it for
    // an eight-bit field only because the compiler can see that it fits.
    const std::uint8_t C = M::control, A = M::option, S = M::shift, W = M::command;
    struct Case {
        std::uint16_t keyCode;
        std::uint8_t modifiers;
        const char* name;
        std::optional<R> expected;
    };
    // The first rule that matches gives the answer: a missing Control or Command, then the
    // program's own menu keys, then the keys of the desktop. Modifiers must match exactly, so
    // Control with Q is taken while Control, Shift and Q is free, and Command with L is taken
    // while Control, Command and L is free.
    const Case cases[] = {
        {35, A | S, "P", R::needsCommandOrControl},
        {96, 0, "F5", R::needsCommandOrControl},
        {14, A, "E", R::needsCommandOrControl},
        {14, 16, "E", R::needsCommandOrControl}, // no member at all
        // The program's own menu keys take Control.
        {12, C, "Q", R::usedByQuillet},
        {43, C, ",", R::usedByQuillet},
        {13, C, "W", R::usedByQuillet},
        {33, C, "[", R::usedByQuillet},
        {30, C, "]", R::usedByQuillet},
        {12, C | S, "Q", std::nullopt},
        // The key name decides, so another layout's Q is the one refused.
        {0, C, "Q", R::usedByQuillet},
        {12, C, "A", std::nullopt},
        // Keys every desktop keeps.
        {48, C, "⇥", R::usedByMacOS},
        {48, C | S, "⇥", R::usedByMacOS},
        {48, W, "⇥", R::usedByMacOS},
        {49, W, "Space", R::usedByMacOS},
        {49, C, "Space", R::usedByMacOS},
        {17, C | A, "T", R::usedByMacOS},
        {37, W, "L", R::usedByMacOS},
        {51, C | A, "⌫", R::usedByMacOS},
        {117, C | A, "⌦", R::usedByMacOS},
        {122, C | A, "F1", R::usedByMacOS},
        {111, C | A, "F12", R::usedByMacOS},
        {123, C | A, "←", R::usedByMacOS},
        {126, W | S, "↑", R::usedByMacOS},
        {18, W, "1", R::usedByMacOS},
        // Close neighbours that are free.
        {122, C, "F1", std::nullopt},
        {100, C, "F8", std::nullopt},
        {17, C | A | W, "T", std::nullopt},
        {37, C | W, "L", std::nullopt},
        {49, C | A | W, "Space", std::nullopt},
        {14, C | A | W, "E", std::nullopt}, // the default
        {40, C | A | W, "K", std::nullopt},
        {14, W, "E", R::usedByMacOS},
    };
    for (const auto& c : cases) {
        const EffectShortcut s {c.keyCode, {c.modifiers}};
        // The list of shortcuts reported by the desktop is empty here, so each refusal comes from
        // the built-in rules.
        EXPECT_EQ(EffectShortcut::refusal(c.name, {}, s), c.expected) << s.text() << " " << c.name;
    }
}

TEST(EffectShortcut, AShortcutTheDesktopReportsIsRefusedByKeyCode)
{
    using R = EffectShortcut::Refusal;
    // Reported shortcuts are compared by key code and raw modifiers, with no regard to the name,
    // unlike the menu keys above.
    const std::vector<EffectShortcut> desktop {{40, {11}}, {0, {M::control | M::shift}}};
    EXPECT_EQ(EffectShortcut::refusal("K", desktop, {40, {11}}), R::usedByMacOS);
    // Same key code, other modifiers; other key code, same name.
    EXPECT_EQ(EffectShortcut::refusal("K", desktop, {40, {9}}), std::nullopt);
    EXPECT_EQ(EffectShortcut::refusal("K", desktop, {41, {11}}), std::nullopt);
    // The whole raw value compares.
    EXPECT_EQ(EffectShortcut::refusal("K", desktop, {40, {27}}), std::nullopt);
    // The earlier rules still come first.
    EXPECT_EQ(EffectShortcut::refusal("Q", {{12, {M::control}}}, {12, {M::control}}), R::usedByQuillet);
    // Both shortcuts are also on the desktop's list, yet the answer names the earlier rule.
    // Checking the list first would tell the user the wrong reason.
    EXPECT_EQ(EffectShortcut::refusal("Q", {{12, {M::shift}}}, {12, {M::shift}}), R::needsCommandOrControl);
}

TEST(KeyPosition, KeysKeepTheirPlaceBothWays)
{
    // Letter keys are named by row and column: AD03 is the third key of the upper letter row,
    // which is E on a US keyboard. The names describe places, so they do not change with the
    // layout.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "AC01"}, {14, "AD03"}, {16, "AD06"}, {6, "AB01"}, {49, "SPCE"}, {36, "RTRN"}, {53, "ESC"},
        {51, "BKSP"}, {117, "DELE"}, {48, "TAB"}, {50, "TLDE"}, {10, "LSGT"}, {122, "FK01"}, {90, "FK20"},
        {123, "LEFT"}, {126, "UP"}, {76, "KPEN"}, {55, "LWIN"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(KeyPosition::xkbName(code), name) << code;
        EXPECT_EQ(KeyPosition::keyCode(name), code) << name;
    }
    // A key code without a place gives an empty name, and an unknown name gives an empty optional.
    for (std::uint16_t code : {52, 63, 128, 200, 65535})
        EXPECT_TRUE(KeyPosition::xkbName(code).empty()) << code;
    EXPECT_FALSE(KeyPosition::keyCode("").has_value());
    EXPECT_FALSE(KeyPosition::keyCode("XXXX").has_value());
    // Every key code has one place, and every place one key code.
    for (std::uint16_t code = 0; code < 128; ++code) {
        // Reading each name back also proves that the names are unique: if two codes shared one,
        // the lookup could return only one of them and the other would fail.
        const auto name = KeyPosition::xkbName(code);
        if (!name.empty()) {
            EXPECT_EQ(KeyPosition::keyCode(name), code) << code;
        }
    }
}

} // namespace
} // namespace quillet
