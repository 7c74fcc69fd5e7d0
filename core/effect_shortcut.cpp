/*
 * Reads and writes the stored form of a shortcut, spells it for display, speech and menus, and
 * decides whether a new one may be taken. Nearly everything is driven by constant tables: key
 * codes lead to names, menu characters or US layout characters, and kModifierRows ties each
 * modifier bit to its symbol, names and Carbon flag. keyName comes before the display texts and
 * refusal, because callers pass its result to them. The tables are never modified, so the
 * functions share no changing state.
 */
#include "core/effect_shortcut.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "core/utf8.h"

namespace quillet {

namespace {

// Decimal digits, optionally after one sign. A value above `max`, or below
// zero, does not fit.
std::optional<std::uint32_t> readUnsigned(std::string_view piece, std::uint32_t max)
{
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    // Catches both an empty piece and a sign with no digits after it.
    if (piece.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
        // Checked after each digit, so value never exceeds a 32-bit limit before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text is.
        if (value > max)
            return std::nullopt;
    }
    // "-0" is accepted and reads as 0; any other negative number is refused.
    if (negative && value != 0)
        return std::nullopt;
    return std::uint32_t(value);
}

// Keys shown by a symbol or a name of their own rather than by what they type.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 34> kNamedKeys {{
    {36, "↩"}, {76, "⌤"}, {48, "⇥"}, {51, "⌫"}, {117, "⌦"}, {53, "⎋"},
    {123, "←"}, {124, "→"}, {126, "↑"}, {125, "↓"}, {115, "↖"}, {119, "↘"},
    {116, "⇞"}, {121, "⇟"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
    {105, "F13"}, {107, "F14"}, {113, "F15"}, {106, "F16"}, {64, "F17"}, {79, "F18"},
    {80, "F19"}, {90, "F20"},
}};

// Menu key equivalents of keys that type no printable character; the private-use
// code points are the toolkit's function-key characters.
constexpr std::array<std::pair<std::uint16_t, char32_t>, 14> kMenuCharacters {{
    {49, U' '}, {36, U'\r'}, {48, U'\t'}, {51, U'\b'}, {53, U'\x1B'},
    {117, U'\uF728'}, {123, U'\uF702'}, {124, U'\uF703'}, {126, U'\uF700'}, {125, U'\uF701'},
    {115, U'\uF729'}, {119, U'\uF72B'}, {116, U'\uF72C'}, {121, U'\uF72D'},
}};

// The function-key character of F1 is one above this.
constexpr char32_t kFunctionKeyBase = 0xF703;
// The highest number after "F" that keyEquivalent turns into a function-key character. kNamedKeys
// itself ends at F20.
constexpr std::uint32_t kLastFunctionKey = 35;

// Characters are in lower case; keyName raises them for display. Keypad keys repeat characters of
// the main keys: codes 18 and 83 both type "1". They therefore share a key name, and only the key
// code tells them apart.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 64> kUsLayout {{
    {0, "a"}, {1, "s"}, {2, "d"}, {3, "f"}, {4, "h"}, {5, "g"}, {6, "z"}, {7, "x"},
    {8, "c"}, {9, "v"}, {11, "b"}, {12, "q"}, {13, "w"}, {14, "e"}, {15, "r"}, {16, "y"},
    {17, "t"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"}, {23, "5"}, {24, "="},
    {25, "9"}, {26, "7"}, {27, "-"}, {28, "8"}, {29, "0"}, {30, "]"}, {31, "o"}, {32, "u"},
    {33, "["}, {34, "i"}, {35, "p"}, {37, "l"}, {38, "j"}, {39, "'"}, {40, "k"}, {41, ";"},
    {42, "\\"}, {43, ","}, {44, "/"}, {45, "n"}, {46, "m"}, {47, "."}, {50, "`"},
    // keypad
    {65, "."}, {67, "*"}, {69, "+"}, {75, "/"}, {78, "-"}, {81, "="}, {82, "0"},
    {83, "1"}, {84, "2"}, {85, "3"}, {86, "4"}, {87, "5"}, {88, "6"}, {89, "7"},
    {91, "8"}, {92, "9"},
}};

// One modifier in all its forms. The bit is the stored one and differs from the Carbon flag, so
// the two must be converted, never mixed.
struct ModifierRow {
    std::uint8_t bit;
    std::string_view symbol;
    std::string_view name;
    std::uint32_t carbon;
    std::string_view keyCap;
    // Differs from keyCap only for Control, which is printed "Ctrl" but spoken in full.
    std::string_view spokenKeyCap;
};

// Every display lists the members in this order.
constexpr std::array<ModifierRow, 4> kModifierRows {{
    {EffectShortcut::Modifiers::control, "⌃", "Control", 0x1000, "Ctrl", "Control"},
    {EffectShortcut::Modifiers::option, "⌥", "Option", 0x800, "Alt", "Alt"},
    {EffectShortcut::Modifiers::shift, "⇧", "Shift", 0x200, "Shift", "Shift"},
    {EffectShortcut::Modifiers::command, "⌘", "Command", 0x100, "Super", "Super"},
}};

constexpr std::uint8_t C = EffectShortcut::Modifiers::control;
constexpr std::uint8_t A = EffectShortcut::Modifiers::option;
constexpr std::uint8_t S = EffectShortcut::Modifiers::shift;
constexpr std::uint8_t W = EffectShortcut::Modifiers::command;

// Keys the Linux desktops keep for themselves whatever they report, by key
// name: virtual terminals, ending the session, workspaces and tiling, the
// window switcher, input methods, the lock screen and the launcher keys of
// GNOME, KDE and Xfce. Only sets with Control or Command are listed; the
// others are refused before this table is read.
struct Reserved {
    // Must be spelled exactly as keyName returns it: a symbol, "Space", "F1", or a letter in upper
    // case.
    std::string_view name;
    // Each entry is a whole combination, matched exactly. W alone does not cover W with Shift,
    // which needs an entry of its own.
    std::array<std::uint8_t, 4> sets; // 0 ends the list
};

constexpr std::array<Reserved, 42> kReserved {{
    {"Space", {C, W, S | W, 0}},
    {"⇥", {C, C | S, W, S | W}},
    {"⎋", {C, C | A, 0, 0}},
    {"⌫", {C | A, 0, 0, 0}},
    {"⌦", {C | A, 0, 0, 0}},
    {"F1", {C | A, 0, 0, 0}}, {"F2", {C | A, 0, 0, 0}}, {"F3", {C | A, 0, 0, 0}},
    {"F4", {C | A, 0, 0, 0}}, {"F5", {C | A, 0, 0, 0}}, {"F6", {C | A, 0, 0, 0}},
    {"F7", {C | A, 0, 0, 0}}, {"F8", {C | A, 0, 0, 0}}, {"F9", {C | A, 0, 0, 0}},
    {"F10", {C | A, 0, 0, 0}}, {"F11", {C | A, 0, 0, 0}}, {"F12", {C | A, 0, 0, 0}},
    {"←", {C | A, C | A | S, W, S | W}}, {"→", {C | A, C | A | S, W, S | W}},
    {"↑", {C | A, C | A | S, W, S | W}}, {"↓", {C | A, C | A | S, W, S | W}},
    {"⇞", {C | A, W, S | W, 0}}, {"⇟", {C | A, W, S | W, 0}},
    {"↖", {W, 0, 0, 0}}, {"↘", {W, 0, 0, 0}},
    {"T", {C | A, 0, 0, 0}},
    {"L", {W, C | A, 0, 0}},
    {"D", {W, C | A, 0, 0}},
    {"A", {W, 0, 0, 0}}, {"E", {W, 0, 0, 0}}, {"H", {W, 0, 0, 0}}, {"M", {W, 0, 0, 0}},
    {"N", {W, 0, 0, 0}}, {"P", {W, 0, 0, 0}}, {"S", {W, 0, 0, 0}}, {"V", {W, 0, 0, 0}},
    {"1", {W, 0, 0, 0}}, {"2", {W, 0, 0, 0}}, {"3", {W, 0, 0, 0}}, {"4", {W, 0, 0, 0}},
    {"5", {W, 0, 0, 0}}, {"6", {W, 0, 0, 0}},
}};

// The program's own menu keys take Control on Linux.
constexpr std::array<std::string_view, 5> kQuilletKeys {",", "Q", "W", "[", "]"};

// Scans the table from the front and returns a pointer to the row, or null when the key code has
// none. The tables live as long as the program, so the pointer stays valid.
template <class Table>
auto lookUp(const Table& table, std::uint16_t keyCode) -> const typename Table::value_type*
{
    for (const auto& row : table)
        if (row.first == keyCode)
            return &row;
    return nullptr;
}

// Letters outside ASCII keep their case: a layout that types them is rare and
// the name is only shown.
std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    // Bytes of multi-byte UTF-8 characters lie outside a to z, so they pass through whole.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

} // namespace

std::optional<EffectShortcut> EffectShortcut::parse(std::string_view text)
{
    std::array<std::string_view, 2> pieces;
    std::size_t count = 0;
    while (!text.empty()) {
        const auto colon = text.find(':');
        const auto piece = text.substr(0, colon);
        if (!piece.empty()) {
            // A third non-empty piece makes the text invalid. Empty pieces never get this far, so
            // extra colons do no harm.
            if (count == pieces.size())
                return std::nullopt;
            pieces[count++] = piece;
        }
        if (colon == std::string_view::npos)
            break;
        // Moves past the colon too. For ":14:11:" the pieces seen are empty, "14" and "11", after
        // which the text is empty and the loop ends.
        text.remove_prefix(colon + 1);
    }
    if (count != 2)
        return std::nullopt;
    // The limits are those of the fields, so "65536:1" and "14:256" give none and the casts below
    // lose nothing.
    const auto key = readUnsigned(pieces[0], std::numeric_limits<std::uint16_t>::max());
    const auto mods = readUnsigned(pieces[1], std::numeric_limits<std::uint8_t>::max());
    if (!key || !mods)
        return std::nullopt;
    return EffectShortcut {std::uint16_t(*key), {std::uint8_t(*mods)}};
}

std::string EffectShortcut::text() const
{
    // Writes the raw modifier value, unknown high bits included, so parse gives back an equal
    // shortcut. The default's 11 is control 1, option 2 and command 8.
    return std::to_string(keyCode) + ":" + std::to_string(unsigned(modifiers.rawValue));
}

bool EffectShortcut::holdsCommandOrControl() const
{
    // Either bit is enough here, whereas contains would ask for both.
    return (modifiers.rawValue & (Modifiers::control | Modifiers::command)) != 0;
}

std::string EffectShortcut::Modifiers::symbols() const
{
    std::string out;
    for (const auto& row : kModifierRows)
        if (rawValue & row.bit)
            out += row.symbol;
    return out;
}

std::vector<std::string> EffectShortcut::Modifiers::names() const
{
    std::vector<std::string> out;
    for (const auto& row : kModifierRows)
        if (rawValue & row.bit)
            out.emplace_back(row.name);
    return out;
}

std::uint32_t EffectShortcut::Modifiers::carbonFlags() const
{
    // The default shortcut gives 0x1000 | 0x800 | 0x100 = 0x1900. Bits outside the four members
    // have no row and add nothing.
    std::uint32_t flags = 0;
    for (const auto& row : kModifierRows)
        if (rawValue & row.bit)
            flags |= row.carbon;
    return flags;
}

std::vector<std::string> EffectShortcut::Modifiers::keyCapNames() const
{
    std::vector<std::string> out;
    for (const auto& row : kModifierRows)
        if (rawValue & row.bit)
            out.emplace_back(row.keyCap);
    return out;
}

EffectShortcut::Modifiers EffectShortcut::Modifiers::fromCarbonFlags(std::uint32_t flags)
{
    // Flags without a row are dropped, so the result holds members only.
    Modifiers out;
    for (const auto& row : kModifierRows)
        if (flags & row.carbon)
            out.rawValue |= row.bit;
    return out;
}

std::string EffectShortcut::symbolText(std::string_view keyName) const
{
    return modifiers.symbols() + std::string(keyName);
}

std::string EffectShortcut::spokenText(std::string_view keyName) const
{
    std::string out;
    for (const auto& name : modifiers.names())
        out += name + " ";
    return out + std::string(keyName);
}

std::string EffectShortcut::keyCapText(std::string_view keyName) const
{
    std::string out;
    for (const auto& name : modifiers.keyCapNames())
        out += name + "+";
    return out + std::string(keyName);
}

std::string EffectShortcut::keyCapSpokenText(std::string_view keyName) const
{
    std::string out;
    // Goes through the rows itself because keyCapNames would give "Ctrl" where "Control" is to be
    // spoken.
    for (const auto& row : kModifierRows)
        if (modifiers.rawValue & row.bit)
            out += std::string(row.spokenKeyCap) + " ";
    return out + std::string(keyName);
}

std::optional<EffectShortcut::Refusal> EffectShortcut::refusal(
    std::string_view keyName, const std::vector<EffectShortcut>& systemShortcuts, const EffectShortcut& shortcut)
{
    if (!shortcut.holdsCommandOrControl())
        return Refusal::needsCommandOrControl;
    // The modifiers must be Control alone: Control with Shift and Q passes this rule and goes on
    // to the next ones.
    if (shortcut.modifiers.rawValue == Modifiers::control
        && std::find(kQuilletKeys.begin(), kQuilletKeys.end(), keyName) != kQuilletKeys.end())
        return Refusal::usedByQuillet;
    // Compared by key code, so the keyboard layout plays no part, and by the whole raw modifier
    // value.
    for (const auto& taken : systemShortcuts)
        if (taken.keyCode == shortcut.keyCode && taken.modifiers == shortcut.modifiers)
            return Refusal::usedByMacOS;
    for (const auto& row : kReserved) {
        if (row.name != keyName)
            continue;
        // Option Control T has the raw value 3, which the row "T" lists, so it is refused. The
        // default has 11 while the row "E" lists only 8, so this table lets it pass.
        for (std::uint8_t set : row.sets)
            if (set != 0 && set == shortcut.modifiers.rawValue)
                return Refusal::usedByMacOS;
    }
    return std::nullopt;
}

std::string EffectShortcut::keyName(std::uint16_t keyCode, std::string_view typed)
{
    // Space has no row in kNamedKeys. Without this test a typed " " would be shown as a blank
    // name.
    if (keyCode == 49)
        return "Space";
    if (const auto* named = lookUp(kNamedKeys, keyCode))
        return std::string(named->second);
    // An unknown key still gets a visible name; keyEquivalent tests for this same "?" to return no
    // equivalent.
    if (typed.empty())
        return "?";
    return asciiUpper(typed);
}

std::string EffectShortcut::keyEquivalent(std::uint16_t keyCode, std::string_view typed)
{
    // Must come first: Return, Tab and the arrows also have rows in kNamedKeys, and the test
    // further down would give them an empty text.
    if (const auto* menu = lookUp(kMenuCharacters, keyCode))
        return utf8(menu->second);
    const std::string name = keyName(keyCode, typed);
    // The length test keeps the letter F out, which then ends up as "f".
    if (name.size() > 1 && name.front() == 'F') {
        const auto n = readUnsigned(std::string_view(name).substr(1), kLastFunctionKey);
        // readUnsigned also accepts a sign, so the digit test turns away a name such as "F+1". F5
        // becomes 0xF703 + 5 = 0xF708.
        if (n && *n >= 1 && name[1] >= '0' && name[1] <= '9')
            return utf8(kFunctionKeyBase + *n);
    }
    // Leaves out named keys with no menu character, such as code 76, whose symbol must not be used
    // as an equivalent.
    if (lookUp(kNamedKeys, keyCode) || name == "?")
        return {};
    // Undoes the upper case that keyName applied, so "E" becomes "e".
    return asciiLower(name);
}

std::string EffectShortcut::keyEquivalent(std::uint16_t keyCode)
{
    return keyEquivalent(keyCode, usLayoutCharacter(keyCode));
}

std::string_view EffectShortcut::usLayoutCharacter(std::uint16_t keyCode)
{
    // The view points at a string literal in the table, so callers may keep it. Space, Return and
    // the other keys without a row give an empty view.
    if (const auto* row = lookUp(kUsLayout, keyCode))
        return row->second;
    return {};
}

} // namespace quillet
