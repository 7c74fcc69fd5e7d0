// Where an effect's window lies on one screen: its size and the bottom of the
// island that sits at its top.
#pragma once

namespace quillet {

struct OverlayPlace {
    // The island without a camera notch: a pill of this size centred at the top.
    static constexpr double kPillWidth = 150;
    static constexpr double kPillHeight = 30;

    // Points: the screen's frame size.
    double width = 0;
    double height = 0;
    // From the screen's top-left corner downwards: the island's centre line
    // and its body height plus 2.
    double notchX = 0;
    double notchY = 0;

    bool operator==(const OverlayPlace&) const = default;

    // A screen of that size whose island is the pill.
    static constexpr OverlayPlace withPill(double width, double height)
    {
        return {width, height, width / 2, kPillHeight + 2};
    }
    // `notchCentreX` in the screen's own coordinates.
    static constexpr OverlayPlace withNotch(double width, double height, double notchCentreX, double notchHeight)
    {
        return {width, height, notchCentreX, notchHeight + 2};
    }
};

} // namespace quillet
