/*
 * Replaces the screen list before telling the listener, even when the list is the same, and builds
 * screen descriptions for it.
 */
#include "platform/fake/fake_screens.h"

namespace quillet {

void FakeScreens::set(std::vector<ScreenInfo> screens)
{
    screens_ = std::move(screens);
    if (onChange_)
        onChange_();
}

ScreenInfo FakeScreens::plain(double x, double y, double width, double height, std::uint32_t id)
{
    ScreenInfo s;
    s.frame = {x, y, width, height};
    // With y pointing up, the 24 comes off the top: a height of 1080 leaves 1056 visible.
    s.visibleFrame = {x, y, width, height - 24};
    s.displayId = id;
    s.name = "Fake " + std::to_string(id);
    return s;
}

ScreenInfo FakeScreens::notched(double x, double y, double width, double height, double inset,
    double leftWidth, double rightWidth, std::uint32_t id)
{
    ScreenInfo s = plain(x, y, width, height, id);
    s.visibleFrame = {x, y, width, height - inset};
    s.safeAreaTopInset = inset;
    // The parts touch the top corners. At origin 0, 0 with size 1512 by 982, inset 32 and both
    // widths 600, they start at y 950 and leave a gap from x 600 to 912.
    s.auxiliaryTopLeft = Rect {x, y + height - inset, leftWidth, inset};
    s.auxiliaryTopRight = Rect {x + width - rightWidth, y + height - inset, rightWidth, inset};
    return s;
}

} // namespace quillet
