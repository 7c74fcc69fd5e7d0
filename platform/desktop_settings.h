// Where the desktop keeps its accessibility display settings.
#pragma once

#include <functional>

#include "core/display_options.h"

namespace quillet {

class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;

    // The four flags as the desktop has them now; all false when it has none.
    virtual DisplayOptions read() = 0;
    // Called on the main thread when one of the desktop's settings may have
    // changed (not necessarily one of ours). One listener; an empty function
    // removes it.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

} // namespace quillet
