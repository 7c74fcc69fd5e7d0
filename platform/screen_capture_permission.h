// Whether the program may take a still of the screen.
#pragma once

#include "core/screen_recording_status.h"

namespace quillet {

class ScreenCapturePermission {
public:
    virtual ~ScreenCapturePermission() = default;
    // Read from the system each time; cheap.
    virtual ScreenRecordingStatus status() const = 0;
};

} // namespace quillet
