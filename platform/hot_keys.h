// Global hot keys: a key with modifiers that reaches the program whichever
// window has the keyboard. Key codes and modifier bits are those of the stored
// shortcut (core/effect_shortcut.h); the backend maps them to its keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/expected.h"

namespace quillet {

struct HotKeyCombination {
    std::uint16_t keyCode = 0;
    std::uint8_t modifiers = 0;
    bool operator==(const HotKeyCombination&) const = default;
};

// `unmapped`: the key has no key on this keyboard, so nothing is grabbed.
enum class HotKeyError { notAvailable, taken, unmapped };

inline std::string_view describe(HotKeyError error)
{
    switch (error) {
    case HotKeyError::notAvailable: return "global hot keys are not available";
    case HotKeyError::taken: return "another program holds the key";
    case HotKeyError::unmapped: return "the key is not on this keyboard";
    }
    return "unknown hot key error";
}

// The status number a refusal is logged with: the X error code where there is
// one (BadAccess 10, BadValue 2), -1 when there is no X server.
inline int statusOf(HotKeyError error)
{
    switch (error) {
    case HotKeyError::notAvailable: return -1;
    case HotKeyError::taken: return 10;
    case HotKeyError::unmapped: return 2;
    }
    return -1;
}

class HotKeys {
public:
    virtual ~HotKeys() = default;
    // Grabs the combination; `onPress` runs on the main thread for each press.
    // The handle releases it.
    virtual Expected<int, HotKeyError> grab(HotKeyCombination combination, std::function<void()> onPress) = 0;
    virtual void release(int handle) = 0;
};

} // namespace quillet
