// On X11 any client may read the screen, so there is nothing to ask. Other
// display servers hand out stills only through a portal that asks each time.
#pragma once

#include "platform/screen_capture_permission.h"

namespace quillet {

class LinuxScreenCapturePermission final : public ScreenCapturePermission {
public:
    ScreenRecordingStatus status() const override;
};

} // namespace quillet
