// The screens attached to the computer, in y-up global coordinates: y grows
// upwards and a screen's top edge is its frame's maxY. Qt and X11 count y
// downwards; Rect::flipped converts between the two, and the Linux screen
// reader and the island panel are the only places that call it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

class Screens {
public:
    virtual ~Screens() = default;
    // The first screen is the main one.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // Called on the main thread when screens come, go or change.
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

} // namespace quillet
