// A keyboard layout set by hand: the US layout unless a test types other
// characters on some keys.
#pragma once

#include <map>

#include "core/effect_shortcut.h"
#include "platform/key_layout.h"

namespace quillet {

class FakeKeyLayout final : public KeyLayout {
public:
    std::string typedText(std::uint16_t keyCode) override
    {
        ++reads;
        if (const auto it = typed.find(keyCode); it != typed.end())
            return it->second;
        return std::string(EffectShortcut::usLayoutCharacter(keyCode));
    }
    std::optional<std::uint16_t> keyCodeOfNative(std::uint32_t nativeKey) override
    {
        if (const auto it = natives.find(nativeKey); it != natives.end())
            return it->second;
        return std::nullopt;
    }

    // Key code -> what it types, over the US layout.
    std::map<std::uint16_t, std::string> typed;
    // Native key -> key code.
    std::map<std::uint32_t, std::uint16_t> natives;
    int reads = 0;
};

} // namespace quillet
