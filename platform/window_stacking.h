// Stacking of the program's own windows that bypass the window manager:
// the toolkit's raise() does not restack such a window once it is shown.
#pragma once

#include <QtGlobal>

#include <vector>

namespace quillet {

class WindowStacking {
public:
    virtual ~WindowStacking() = default;
    // Raises the windows one after the other, so the last ends on top and
    // each stands above the ones before it.
    virtual void raiseInOrder(const std::vector<quintptr>& bottomToTop) = 0;
    // Puts the window below every other window.
    virtual void lower(quintptr windowId) = 0;
    // Another program's window has the keyboard now (a password prompt,
    // say), not one of `ours` and not the bare desktop.
    virtual bool otherProgramHasFocus(const std::vector<quintptr>& ours) const = 0;
};

} // namespace quillet
