// EWMH hints written with xcb on the toolkit's own X connection; does
// nothing on other display servers.
#pragma once

#include "platform/window_hints.h"

namespace quillet {

class X11WindowHints final : public WindowHints {
public:
    void markAsIsland(quintptr windowId) override;
    void reassertIslandType(quintptr windowId) override;
    // Asks who owns _NET_WM_CM_S<screen>; true on other display servers,
    // which composite themselves.
    bool hasCompositor() const override;
};

} // namespace quillet
