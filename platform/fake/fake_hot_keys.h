// Hot keys held in a table; a test presses them by hand.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/hot_keys.h"

namespace quillet {

class FakeHotKeys final : public HotKeys {
public:
    Expected<int, HotKeyError> grab(HotKeyCombination combination, std::function<void()> onPress) override;
    void release(int handle) override;

    // Runs the press callback of a held combination; false when none holds it.
    bool press(HotKeyCombination combination);
    std::vector<HotKeyCombination> held() const;

    std::optional<HotKeyError> failing;
    int grabs = 0;
    int releases = 0;

private:
    struct Grab {
        HotKeyCombination combination;
        std::function<void()> onPress;
    };
    std::map<int, Grab> grabs_;
    int next_ = 0;
};

} // namespace quillet
