// One global hot key: holds at most one combination and releases it when it
// is replaced, unregistered or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/hot_keys.h"

namespace quillet {

class HotKey {
public:
    // The Esc key of a showing screen effect.
    static constexpr std::uint16_t kEscapeKeyCode = 53;

    explicit HotKey(HotKeys& system) : system_(system) {}
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    // Replaces the combination it holds; the same one again changes nothing.
    // A combination the system refuses is not kept, so a later call tries again.
    void registerKey(std::uint16_t keyCode, std::uint8_t modifiers);
    // Releases the system registration and forgets the combination.
    void unregister();

    const std::optional<HotKeyCombination>& combination() const { return combination_; }
    bool isRegistered() const { return combination_.has_value(); }

    std::function<void()> onPress;

private:
    HotKeys& system_;
    std::optional<HotKeyCombination> combination_;
    int handle_ = 0;
};

} // namespace quillet
