// One global hot key: holds at most one combination and releases it when it
// is replaced, unregistered or destroyed. Its presses are told apart from the
// other hot keys' by its id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/hot_keys.h"

namespace quillet {

class HotKey {
public:
    // The Esc key of a showing screen effect.
    static constexpr std::uint16_t kEscapeKeyCode = 53;
    // Every registration of the program carries this signature with its id.
    static constexpr std::uint32_t kSignature = 0x4D4C4F57;
    static constexpr std::uint32_t kStageEscapeId = 1;
    static constexpr std::uint32_t kCoverEscapeId = 2;
    static constexpr std::uint32_t kPlayEffectId = 3;

    explicit HotKey(HotKeys& system, std::uint32_t id = kStageEscapeId, std::string name = "Esc")
        : system_(system), id_(id), name_(std::move(name))
    {
    }
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    // Puts the combination in force; true when it is in force afterwards. The
    // same one again changes nothing. Otherwise the old one is given up first,
    // whatever follows, and a refused one is not kept, so a later call tries again.
    bool registerKey(std::uint16_t keyCode, std::uint8_t modifiers);
    // Releases the system registration and forgets the combination.
    void unregister();

    const std::optional<HotKeyCombination>& combination() const { return combination_; }
    bool isRegistered() const { return combination_.has_value(); }
    std::uint32_t id() const { return id_; }
    const std::string& name() const { return name_; }

    std::function<void()> onPress;

private:
    void pressed();

    HotKeys& system_;
    std::uint32_t id_;
    std::string name_;
    std::optional<HotKeyCombination> combination_;
    int handle_ = 0;
};

} // namespace quillet
