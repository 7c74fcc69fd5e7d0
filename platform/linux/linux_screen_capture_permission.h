// On X11 any client may read the screen: the permission is whether a 1x1 grab
// of the root window succeeds, and asking is reading again. A session
// without an X display hands out stills only through a portal that asks each
// time; until that is built it reads as not allowed.
#pragma once

#include <QByteArray>

#include "platform/screen_capture_permission.h"

namespace quillet {

class LinuxScreenCapturePermission final : public ScreenCapturePermission {
public:
    // `display`: an X display name; empty takes $DISPLAY.
    explicit LinuxScreenCapturePermission(QByteArray display = {}) : display_(std::move(display)) {}

    bool preflight() const override;
    bool request() override { return preflight(); }

private:
    QByteArray display_;
};

} // namespace quillet
