// Screens described by hand, notched or not.
#pragma once

#include "platform/screens.h"

namespace quillet {

class FakeScreens final : public Screens {
public:
    std::vector<ScreenInfo> screens() const override { return screens_; }
    void setOnChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }

    void set(std::vector<ScreenInfo> screens);
    // A flat screen with no camera housing at (x, y) in y-up coordinates.
    static ScreenInfo plain(double x, double y, double width, double height, std::uint32_t id);
    // A screen whose camera housing sits between two menu-bar parts.
    static ScreenInfo notched(double x, double y, double width, double height, double inset,
        double leftWidth, double rightWidth, std::uint32_t id);

private:
    std::vector<ScreenInfo> screens_;
    std::function<void()> onChange_;
};

} // namespace quillet
