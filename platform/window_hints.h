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
};

} // namespace quillet
