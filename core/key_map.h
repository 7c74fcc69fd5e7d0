// X modifier masks for a stored shortcut's modifier bits, and the US-layout
// keysym of a stored key code (a Mac virtual key code, kept so stored
// settings mean the same everywhere) for reading shortcuts other programs
// name by keysym. Grabs go by key place (core/key_position.h) instead.
#pragma once

#include <cstdint>
#include <optional>

namespace quillet {

struct KeyMap {
    // X modifier masks.
    static constexpr std::uint16_t kShiftMask = 1;
    static constexpr std::uint16_t kLockMask = 2;
    static constexpr std::uint16_t kControlMask = 4;
    static constexpr std::uint16_t kMod1Mask = 8; // Alt
    static constexpr std::uint16_t kMod2Mask = 16; // Num Lock
    static constexpr std::uint16_t kMod4Mask = 64; // Super

    // The keysym on the key at that position of a US layout; none for a key
    // we do not know.
    static std::optional<std::uint32_t> keysym(std::uint16_t macKeyCode);
    // Modifier bits of the stored shortcut (control 1, option 2, shift 4,
    // command 8) as X masks.
    static std::uint16_t modifierMask(std::uint8_t modifiers);
};

} // namespace quillet
