// Global hot keys on the Linux desktop. The X11 key grab is not written yet:
// every grab answers notAvailable, so the program runs without them.
#pragma once

#include "platform/hot_keys.h"

namespace quillet {

class LinuxHotKeys final : public HotKeys {
public:
    Expected<int, HotKeyError> grab(HotKeyCombination combination, std::function<void()> onPress) override;
    void release(int) override {}
};

} // namespace quillet
