/*
 * Turns a screen's measurements into an island body, then widens that body into its closed and
 * open sizes.
 */
#include "core/notch_geometry.h"

#include <algorithm>

namespace quillet {

NotchGeometry NotchGeometry::of(const ScreenInfo& screen)
{
    const Rect& frame = screen.frame;
    if (screen.safeAreaTopInset > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        // Widths only: where the two parts sit does not matter.
        const double left = screen.auxiliaryTopLeft->width;
        // On a 1512-wide screen with parts of 663.5 each, the gap is 185 and its centre 663.5 +
        // 92.5 = 756.
        const double gap = frame.width - left - screen.auxiliaryTopRight->width;
        if (gap > 0)
            return {Kind::notch, {gap, screen.safeAreaTopInset}, frame.minX + left + gap / 2, frame.maxY()};
    }
    return {Kind::pill, kPillBody, frame.midX(), frame.maxY()};
}

double NotchGeometry::closedWidth(double earWidth) const
{
    const double ears = kind == Kind::notch ? earWidth : 0;
    return ears + bodySize.width + flares();
}

NotchGeometry::Size NotchGeometry::openSize(IslandContent content) const
{
    const bool asking = content == IslandContent::ask;
    const double width = bodySize.width + (kind == Kind::notch ? kOpenExtraWidthNotch : 0) + flares();
    const double minWidth = asking ? kOpenMinWidthAsking : kOpenMinWidth;
    const double base = asking ? kOpenBaseHeightAsking : kOpenBaseHeight;
    // A 38-high body opens to 38 + 160 - 32 = 166. The outer max lifts bodies under 32, such as
    // the 30-high pill, to the base height.
    return {std::max(width, minWidth), std::max(bodySize.height + base - 32, base)};
}

} // namespace quillet
