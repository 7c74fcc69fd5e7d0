// A screen as the program sees it, in y-up global coordinates: y grows
// upwards and a screen's top edge is its frame's maxY (see platform/screens.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

struct Rect {
    double minX = 0;
    double minY = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return minX + width; }
    double maxY() const { return minY + height; }
    double midX() const { return minX + width / 2; }
    // The same rectangle with y counted the other way (y-down <-> y-up);
    // flipping twice gives the rectangle back.
    Rect flipped() const { return {minX, -(minY + height), width, height}; }

    bool operator==(const Rect&) const = default;
};

struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;
    // Height of the strip at the top that content should avoid (the camera
    // housing); 0 on a screen without one.
    double safeAreaTopInset = 0;
    // The usable menu-bar parts left and right of the camera housing.
    std::optional<Rect> auxiliaryTopLeft;
    std::optional<Rect> auxiliaryTopRight;
    // The stable number islands are keyed by; none when it cannot be read.
    std::optional<std::uint32_t> displayId;
    std::string name;

    bool operator==(const ScreenInfo&) const = default;
};

} // namespace quillet
