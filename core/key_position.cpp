#include "core/key_position.h"

#include <array>
#include <utility>

namespace quillet {

namespace {

// The ISO key beside the left Shift (LSGT) takes the ISO section key's code;
// the key left of 1 (TLDE) is the grave key of the ANSI layout.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 110> kPositions {{
    {0, "AC01"}, {1, "AC02"}, {2, "AC03"}, {3, "AC04"}, {4, "AC06"}, {5, "AC05"}, {6, "AB01"}, {7, "AB02"},
    {8, "AB03"}, {9, "AB04"}, {10, "LSGT"}, {11, "AB05"}, {12, "AD01"}, {13, "AD02"}, {14, "AD03"},
    {15, "AD04"}, {16, "AD06"}, {17, "AD05"}, {18, "AE01"}, {19, "AE02"}, {20, "AE03"}, {21, "AE04"},
    {22, "AE06"}, {23, "AE05"}, {24, "AE12"}, {25, "AE09"}, {26, "AE07"}, {27, "AE11"}, {28, "AE08"},
    {29, "AE10"}, {30, "AD12"}, {31, "AD09"}, {32, "AD07"}, {33, "AD11"}, {34, "AD08"}, {35, "AD10"},
    {36, "RTRN"}, {37, "AC09"}, {38, "AC07"}, {39, "AC11"}, {40, "AC08"}, {41, "AC10"}, {42, "BKSL"},
    {43, "AB08"}, {44, "AB10"}, {45, "AB06"}, {46, "AB07"}, {47, "AB09"}, {48, "TAB"}, {49, "SPCE"},
    {50, "TLDE"}, {51, "BKSP"}, {53, "ESC"},
    // Modifier keys: recorded only as modifiers, never as the shortcut's key.
    {54, "RWIN"}, {55, "LWIN"}, {56, "LFSH"}, {57, "CAPS"}, {58, "LALT"}, {59, "LCTL"}, {60, "RTSH"},
    {61, "RALT"}, {62, "RCTL"},
    // Keypad
    {65, "KPDL"}, {67, "KPMU"}, {69, "KPAD"}, {71, "NMLK"}, {75, "KPDV"}, {76, "KPEN"}, {78, "KPSU"},
    {81, "KPEQ"}, {82, "KP0"}, {83, "KP1"}, {84, "KP2"}, {85, "KP3"}, {86, "KP4"}, {87, "KP5"}, {88, "KP6"},
    {89, "KP7"}, {91, "KP8"}, {92, "KP9"},
    // Function keys
    {122, "FK01"}, {120, "FK02"}, {99, "FK03"}, {118, "FK04"}, {96, "FK05"}, {97, "FK06"}, {98, "FK07"},
    {100, "FK08"}, {101, "FK09"}, {109, "FK10"}, {103, "FK11"}, {111, "FK12"}, {105, "FK13"}, {107, "FK14"},
    {113, "FK15"}, {106, "FK16"}, {64, "FK17"}, {79, "FK18"}, {80, "FK19"}, {90, "FK20"},
    // Navigation block
    {114, "INS"}, {115, "HOME"}, {116, "PGUP"}, {117, "DELE"}, {119, "END"}, {121, "PGDN"}, {123, "LEFT"},
    {124, "RGHT"}, {125, "DOWN"}, {126, "UP"},
}};

} // namespace

std::string_view KeyPosition::xkbName(std::uint16_t keyCode)
{
    for (const auto& [code, name] : kPositions)
        if (code == keyCode)
            return name;
    return {};
}

std::optional<std::uint16_t> KeyPosition::keyCode(std::string_view xkbName)
{
    if (xkbName.empty())
        return std::nullopt;
    for (const auto& [code, name] : kPositions)
        if (name == xkbName)
            return code;
    return std::nullopt;
}

} // namespace quillet
