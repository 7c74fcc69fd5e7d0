// Whether the program may take a still of the screen, and asking for it.
#pragma once

namespace quillet {

class ScreenCapturePermission {
public:
    virtual ~ScreenCapturePermission() = default;
    // Read from the system each time; never shows a dialog.
    virtual bool preflight() const = 0;
    // Asks the system; a grant may take effect only after a relaunch. The
    // system's answer.
    virtual bool request() = 0;
};

} // namespace quillet
