// Where a stored shortcut's key sits on the keyboard: its key code (a Mac
// virtual key code) against the XKB name of the key at the same place
// ("AD03" is the third key of the top letter row, E on a US layout). XKB
// names positions, not characters, so a key keeps its place under every
// layout and only what it types changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

struct KeyPosition {
    // Empty for a key code no PC keyboard has (or that is no key at all).
    static std::string_view xkbName(std::uint16_t keyCode);
    static std::optional<std::uint16_t> keyCode(std::string_view xkbName);
};

} // namespace quillet
