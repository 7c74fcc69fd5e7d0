// The global play-effect shortcut: one key and a set of modifier keys.
// Key codes are the virtual key codes of the shortcut's stored form (14 is E,
// 49 Space), whatever keyboard the program runs on; the platform maps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct EffectShortcut {
    // An 8-bit set; bits above the four members may arrive from a stored text
    // and are kept (a set compares by its whole raw value).
    struct Modifiers {
        static constexpr std::uint8_t control = 1;
        static constexpr std::uint8_t option = 2;
        static constexpr std::uint8_t shift = 4;
        static constexpr std::uint8_t command = 8;

        std::uint8_t rawValue = 0;

        constexpr bool contains(std::uint8_t members) const { return (rawValue & members) == members; }
        constexpr bool operator==(const Modifiers&) const = default;
    };

    std::uint16_t keyCode = 0;
    Modifiers modifiers;

    constexpr bool operator==(const EffectShortcut&) const = default;

    // Control, Option and Command with E.
    static constexpr EffectShortcut defaultShortcut()
    {
        return {14, {Modifiers::control | Modifiers::option | Modifiers::command}};
    }

    // "<key code>:<modifiers>" in decimal, empty pieces dropped (so "14::11" and
    // ":14:11:" read as 14 and 11). Anything else, or a number that does not fit
    // its field, gives none. The numbers are not checked further.
    static std::optional<EffectShortcut> parse(std::string_view text);
    // The stored form, "14:11" for the default.
    std::string text() const;

    // The name shown for a key. `typed` is what the key types in the current
    // keyboard layout (UTF-8, empty when unknown); named keys ignore it.
    // Space is the English word; callers translate it.
    static std::string keyName(std::uint16_t keyCode, std::string_view typed);
    // The menu key-equivalent text of a key (UTF-8), empty for none.
    static std::string keyEquivalent(std::uint16_t keyCode, std::string_view typed);
    // The same over the US keyboard layout, for callers without a layout reader.
    static std::string keyEquivalent(std::uint16_t keyCode);
    // What a key types on the US keyboard layout, empty for keys that type nothing.
    static std::string_view usLayoutCharacter(std::uint16_t keyCode);
};

} // namespace quillet
