// Remembers which windows were marked and kept below which; says a
// compositor runs unless told otherwise.
#pragma once

#include <utility>
#include <vector>

#include "platform/window_hints.h"

namespace quillet {

class FakeWindowHints final : public WindowHints {
public:
    void markAsIsland(quintptr windowId) override { marked.push_back(windowId); }
    void reassertIslandType(quintptr windowId) override { reasserted.push_back(windowId); }
    void keepBelow(quintptr windowId, quintptr siblingId) override { keptBelow.push_back({windowId, siblingId}); }
    bool hasCompositor() const override { return compositor; }
    bool compositor = true;
    std::vector<quintptr> marked;
    std::vector<quintptr> reasserted;
    // Each call of keepBelow: the window and its sibling (0: let go).
    std::vector<std::pair<quintptr, quintptr>> keptBelow;
};

} // namespace quillet
