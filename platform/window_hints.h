// Window-manager hints the toolkit has no flag for.
#pragma once

#include <QtGlobal>

namespace quillet {

class WindowHints {
public:
    virtual ~WindowHints() = default;
    // Marks a not yet mapped top-level window as an island: a dock window
    // on every workspace, above other windows, left out of task bars and
    // pagers. Call it each time before the window is shown: a window
    // manager drops these states when the window is withdrawn.
    virtual void markAsIsland(quintptr windowId) = 0;
    // Writes the dock window type again; the toolkit puts its own type back
    // whenever the window's flags change.
    virtual void reassertIslandType(quintptr windowId) = 0;
    // Keeps the unmanaged top-level window `windowId` directly below the
    // top-level window `siblingId` (below the frame a window manager put
    // around it), also after the window manager restacks its own windows.
    // A `siblingId` of 0 lets the window go; let it go before it is destroyed.
    virtual void keepBelow(quintptr windowId, quintptr siblingId) = 0;
    // Whether a compositing manager runs on the display. Without one a
    // translucent window shows black where it is clear, so the island then
    // shapes its window to its outline instead.
    virtual bool hasCompositor() const = 0;
};

} // namespace quillet
