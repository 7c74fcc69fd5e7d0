// EWMH hints written with xcb on the toolkit's own X connection; does
// nothing on other display servers.
#pragma once

#include <memory>

#include "platform/window_hints.h"

namespace quillet {

class X11StackKeeper;

class X11WindowHints final : public WindowHints {
public:
    X11WindowHints();
    ~X11WindowHints() override;

    void markAsIsland(quintptr windowId) override;
    void reassertIslandType(quintptr windowId) override;
    // Through an X11StackKeeper of its own, made on the first call.
    void keepBelow(quintptr windowId, quintptr siblingId) override;
    // Asks who owns _NET_WM_CM_S<screen>; true on other display servers,
    // which composite themselves.
    bool hasCompositor() const override;

private:
    std::unique_ptr<X11StackKeeper> keeper_;
};

} // namespace quillet
