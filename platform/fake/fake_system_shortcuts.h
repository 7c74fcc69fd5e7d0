// The desktop's shortcuts as a list set by hand.
#pragma once

#include "platform/system_shortcuts.h"

namespace quillet {

class FakeSystemShortcuts final : public SystemShortcuts {
public:
    std::vector<EffectShortcut> enabled() override
    {
        ++reads;
        return list;
    }

    std::vector<EffectShortcut> list;
    int reads = 0;
};

} // namespace quillet
