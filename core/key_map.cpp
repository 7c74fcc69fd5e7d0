/*
 * Translates stored key codes and modifier bits into X values, by a table search for the first and
 * bit by bit for the second.
 */
#include "core/key_map.h"

#include <array>
#include <utility>

namespace quillet {

namespace {

// Printable keys have their ASCII code as keysym, so characters stand for them; keys such as
// Return and the arrows use the 0xff range.
constexpr std::array<std::pair<std::uint16_t, std::uint32_t>, 75> kKeys {{
    {0, 'a'}, {1, 's'}, {2, 'd'}, {3, 'f'}, {4, 'h'}, {5, 'g'}, {6, 'z'}, {7, 'x'}, {8, 'c'}, {9, 'v'},
    {11, 'b'}, {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'}, {18, '1'}, {19, '2'},
    {20, '3'}, {21, '4'}, {22, '6'}, {23, '5'}, {24, '='}, {25, '9'}, {26, '7'}, {27, '-'}, {28, '8'},
    {29, '0'}, {30, ']'}, {31, 'o'}, {32, 'u'}, {33, '['}, {34, 'i'}, {35, 'p'}, {36, 0xff0d}, {37, 'l'},
    {38, 'j'}, {39, '\''}, {40, 'k'}, {41, ';'}, {42, '\\'}, {43, ','}, {44, '/'}, {45, 'n'}, {46, 'm'},
    {47, '.'}, {48, 0xff09}, {49, ' '}, {50, '`'}, {51, 0xff08}, {53, 0xff1b},
    // F1..F12
    {122, 0xffbe}, {120, 0xffbf}, {99, 0xffc0}, {118, 0xffc1}, {96, 0xffc2}, {97, 0xffc3}, {98, 0xffc4},
    {100, 0xffc5}, {101, 0xffc6}, {109, 0xffc7}, {103, 0xffc8}, {111, 0xffc9},
    // Arrows and the navigation block
    {123, 0xff51}, {126, 0xff52}, {124, 0xff53}, {125, 0xff54}, {115, 0xff50}, {119, 0xff57},
    {116, 0xff55}, {121, 0xff56}, {117, 0xffff},
}};

} // namespace

std::optional<std::uint32_t> KeyMap::keysym(std::uint16_t macKeyCode)
{
    // Codes are not in sorted order, so the table is searched from the start.
    for (const auto& [code, sym] : kKeys) {
        if (code == macKeyCode)
            return sym;
    }
    return std::nullopt;
}

std::uint16_t KeyMap::modifierMask(std::uint8_t modifiers)
{
    // The two sides number the bits differently, so each is moved on its own: control and command,
    // 1 + 8, give 4 + 64 = 68. Higher bits are ignored.
    std::uint16_t mask = 0;
    if (modifiers & 1)
        mask |= kControlMask;
    if (modifiers & 2)
        mask |= kMod1Mask;
    if (modifiers & 4)
        mask |= kShiftMask;
    if (modifiers & 8)
        mask |= kMod4Mask;
    return mask;
}

} // namespace quillet
