// Restacks our unmanaged windows with xcb on the toolkit's own connection;
// does nothing on other display servers.
#pragma once

#include "platform/window_stacking.h"

namespace quillet {

class X11WindowStacking final : public WindowStacking {
public:
    void raiseInOrder(const std::vector<quintptr>& bottomToTop) override;
    void lower(quintptr windowId) override;
    // Asks the server who has the input focus; false off X11.
    bool otherProgramHasFocus(const std::vector<quintptr>& ours) const override;
};

} // namespace quillet
