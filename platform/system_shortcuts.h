// The key combinations the desktop has taken for itself, as the desktop
// reports them. Read afresh on every call; empty where the desktop keeps no
// list we can read. Main thread only.
#pragma once

#include <vector>

#include "core/effect_shortcut.h"

namespace quillet {

class SystemShortcuts {
public:
    virtual ~SystemShortcuts() = default;
    virtual std::vector<EffectShortcut> enabled() = 0;
};

} // namespace quillet
