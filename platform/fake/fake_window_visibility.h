// A window's visibility set by hand.
#pragma once

#include "platform/window_visibility.h"

namespace quillet {

class FakeWindowVisibility final : public WindowVisibility {
public:
    explicit FakeWindowVisibility(bool visible = true) : visible_(visible) {}

    bool isVisible() const override { return visible_; }
    void setOnChange(std::function<void(bool)> onChange) override { onChange_ = std::move(onChange); }

    // Tells only a change, as the system does.
    void setVisible(bool visible)
    {
        if (visible == visible_)
            return;
        visible_ = visible;
        if (onChange_)
            onChange_(visible);
    }

private:
    bool visible_;
    std::function<void(bool)> onChange_;
};

} // namespace quillet
