// The keyboard layout in force: what each key types, and which key an event
// came from. Keys are the stored shortcut's key codes (core/key_position.h
// tells where each one sits). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    // What the key types without modifiers in the current layout, or in the
    // first Latin layout when the current one types another script (UTF-8);
    // empty when it types nothing or the layout cannot be read.
    virtual std::string typedText(std::uint16_t keyCode) = 0;
    // The key code of a key event's native key (an X key code on X11); none
    // for a key without one.
    virtual std::optional<std::uint16_t> keyCodeOfNative(std::uint32_t nativeKey) = 0;
};

} // namespace quillet
