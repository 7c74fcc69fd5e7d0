// Remembers which windows were marked; says a compositor runs unless told otherwise.
#pragma once

#include <vector>

#include "platform/window_hints.h"

namespace quillet {

class FakeWindowHints final : public WindowHints {
public:
    void markAsIsland(quintptr windowId) override { marked.push_back(windowId); }
    void reassertIslandType(quintptr windowId) override { reasserted.push_back(windowId); }
    bool hasCompositor() const override { return compositor; }
    bool compositor = true;
    std::vector<quintptr> marked;
    std::vector<quintptr> reasserted;
};

} // namespace quillet
