// Desktop settings set by hand.
#pragma once

#include "platform/desktop_settings.h"

namespace quillet {

class FakeDesktopSettings final : public DesktopSettings {
public:
    DisplayOptions read() override;
    void setOnChange(std::function<void()> onChange) override;

    // Stores the value without telling anyone.
    void set(DisplayOptions options) { options_ = options; }
    // Tells the listener, as the desktop does after any change.
    void announceChange();
    bool hasListener() const { return bool(onChange_); }
    int reads() const { return reads_; }

private:
    DisplayOptions options_;
    std::function<void()> onChange_;
    int reads_ = 0;
};

} // namespace quillet
