// The global play-effect shortcut: one key and a set of modifier keys.
// Key codes are the virtual key codes of the shortcut's stored form (14 is E,
// 49 Space), whatever keyboard the program runs on; the platform maps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct EffectShortcut {
    // An 8-bit set; bits above the four members may arrive from a stored text
    // and are kept (a set compares by its whole raw value), but they show,
    // name and register as nothing.
    struct Modifiers {
        static constexpr std::uint8_t control = 1;
        static constexpr std::uint8_t option = 2; // Alt on a PC keyboard
        static constexpr std::uint8_t shift = 4;
        static constexpr std::uint8_t command = 8; // Super on a PC keyboard
        static constexpr std::uint8_t members = control | option | shift | command;

        std::uint8_t rawValue = 0;

        constexpr bool contains(std::uint8_t bits) const { return (rawValue & bits) == bits; }
        constexpr bool isEmpty() const { return (rawValue & members) == 0; }
        constexpr bool operator==(const Modifiers&) const = default;

        // "⌃⌥⇧⌘" for the members held, in that order.
        std::string symbols() const;
        // "Control", "Option", "Shift", "Command" for the members held, in that
        // order (English; the keys of their translations).
        std::vector<std::string> names() const;
        // Carbon's modifier flags (control 0x1000, option 0x800, shift 0x200,
        // command 0x100), the form the stored shortcut was first defined in.
        std::uint32_t carbonFlags() const;
        // The names on a PC keyboard's keys: "Ctrl", "Alt", "Shift", "Super".
        std::vector<std::string> keyCapNames() const;
        static Modifiers fromCarbonFlags(std::uint32_t flags);
    };

    // Why a newly recorded shortcut is not taken.
    enum class Refusal {
        needsCommandOrControl,
        usedByQuillet,
        // The system or the desktop uses it (the name is kept from the stored
        // shortcut's first home).
        usedByMacOS,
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

    // Whether it may be held as a global hot key at all: without Control or
    // Command it would take an ordinary key from every program.
    bool holdsCommandOrControl() const;
    // The modifiers a hot key registers: the four members only.
    std::uint8_t registeredModifiers() const { return std::uint8_t(modifiers.rawValue & Modifiers::members); }

    // The name shown for a key. `typed` is what the key types in the current
    // keyboard layout (UTF-8, empty when unknown); named keys ignore it.
    // Space is the English word; callers translate it.
    static std::string keyName(std::uint16_t keyCode, std::string_view typed);
    // The symbols of the modifiers followed by the key's name ("⌃⌥⌘E").
    std::string symbolText(std::string_view keyName) const;
    // The modifiers' names and the key's name joined by spaces
    // ("Control Option Command E").
    std::string spokenText(std::string_view keyName) const;

    // The same for a PC keyboard: "Ctrl+Alt+Super+E" and "Control Alt Super E".
    std::string keyCapText(std::string_view keyName) const;
    std::string keyCapSpokenText(std::string_view keyName) const;

    // The menu key-equivalent text of a key (UTF-8), empty for none.
    static std::string keyEquivalent(std::uint16_t keyCode, std::string_view typed);
    // The same over the US keyboard layout, for callers without a layout reader.
    static std::string keyEquivalent(std::uint16_t keyCode);
    // What a key types on the US keyboard layout, empty for keys that type nothing.
    static std::string_view usLayoutCharacter(std::uint16_t keyCode);

    // Whether this shortcut may be taken, the first rule that applies
    // deciding: it needs Control or Command; the program's own menu keys
    // (Control with ",", "Q", "W", "[" or "]", by key name); a shortcut the
    // desktop reports (`systemShortcuts`, by key code); the desktop-wide keys
    // every Linux desktop keeps for itself (by key name). Key names are the
    // `keyName` of the shortcut's key in the current layout.
    static std::optional<Refusal> refusal(
        std::string_view keyName, const std::vector<EffectShortcut>& systemShortcuts, const EffectShortcut& shortcut);
};

} // namespace quillet
