// The screens attached to the computer, in y-up global coordinates: y grows
// upwards and a screen's top edge is its frame's maxY. Qt and X11 count y
// downwards; Rect::flipped converts between the two, and the Linux screen
// reader and the island panel are the only places that call it.
#pragma once

#include <functional>
#include <vector>

#include "core/screen_info.h"

namespace quillet {

class Screens {
public:
    virtual ~Screens() = default;
    // The first screen is the main one.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // Called on the main thread when screens come, go or change.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

} // namespace quillet
