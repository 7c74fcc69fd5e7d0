/*
 * Derives the picture sizes from the notch's own closed and open sizes, so they follow its rules.
 */
#include "core/moment_sizes.h"

#include <algorithm>
#include <cmath>

#include "core/island_content.h"

namespace quillet {

NotchGeometry MomentSizes::sample() { return {NotchGeometry::Kind::notch, {185, 32}, 756, 982}; }

double MomentSizes::closedWidth(const NotchGeometry& notch)
{
    return notch.closedWidth(NotchGeometry::kEarWidthNormal);
}

NotchGeometry::Size MomentSizes::openSize(const NotchGeometry& notch) { return notch.openSize(IslandContent::timer); }

// The sample notch closes to 92 + 185 + 9.6 = 286.6 wide, which makes a frame of 398.6 by 58.
NotchGeometry::Size MomentSizes::frame(const NotchGeometry& notch)
{
    return {closedWidth(notch) + 112, notch.bodySize.height + 26};
}

double MomentSizes::lineScale(double width, const NotchGeometry& notch)
{
    // Written so that NaN lands on 0: nothing to draw into.
    if (!(width > 0))
        return 0;
    return std::min(width / frame(notch).width, 1.0);
}

double MomentSizes::companionSide(double width, double height)
{
    // An area of 100 by 50 gives min(50, 31) = 31; sides that are not finite or not positive give
    // 0.
    const double side = std::min(0.5 * width, 0.62 * height);
    return std::isfinite(side) && side > 0 ? std::round(side) : 0;
}

} // namespace quillet
