// Our unmanaged windows in the order they must stand, bottom to top: the
// blur, the effects, the islands, the intro and its hint. The window manager
// does not stack such windows, so the intro restacks them itself after each
// change: a blur covered, an effect started, the intro shown or raised back.
#pragma once

#include <QWidget>

#include <vector>

namespace quillet {

class WindowStacking;

class IntroStacking {
public:
    // The visible unmanaged top-level windows with a level above 0, by level;
    // at one level the intro stands above the islands and the hint above it.
    static std::vector<QWidget*> order();
    static void restack(WindowStacking& stacking);
};

} // namespace quillet
