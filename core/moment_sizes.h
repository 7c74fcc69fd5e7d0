// The sizes of the focus pictures, worked out for the island they draw:
// the notch of the 1512 x 982 sample desktop every settings picture shows
// (185 x 32 points centred at x = 756), kept even where this desktop's own
// islands are pills, since the pictures illustrate the notch.
#pragma once

#include "core/notch_geometry.h"

namespace quillet {

struct MomentSizes {
    static NotchGeometry sample();
    // The closed island, its open size, and the picture's frame around it.
    static double closedWidth(const NotchGeometry& notch);
    static NotchGeometry::Size openSize(const NotchGeometry& notch);
    static NotchGeometry::Size frame(const NotchGeometry& notch);
    // A line picture `width` points wide draws at this scale, never above 1.
    static double lineScale(double width, const NotchGeometry& notch);
    // The side of a companion picture's drawing, whole points.
    static double companionSide(double width, double height);

    static constexpr double kEarFrame = 46;
    static constexpr double kEarPadding = 8;
    static constexpr double kRadius = 8;
};

} // namespace quillet
