// Writes down every restack it is asked for.
#pragma once

#include <vector>

#include "platform/window_stacking.h"

namespace quillet {

// Keeps the requests in call order and moves no real window.
class FakeWindowStacking final : public WindowStacking {
public:
    void raiseInOrder(const std::vector<quintptr>& bottomToTop) override { raises.push_back(bottomToTop); }
    void lower(quintptr windowId) override { lowered.push_back(windowId); }
    // The window list is ignored: the answer is whatever otherHasFocus was last set to.
    bool otherProgramHasFocus(const std::vector<quintptr>&) const override { return otherHasFocus; }

    bool otherHasFocus = false;
    // One list per raiseInOrder() call; an empty request leaves an entry too.
    std::vector<std::vector<quintptr>> raises;
    std::vector<quintptr> lowered;
};

} // namespace quillet
