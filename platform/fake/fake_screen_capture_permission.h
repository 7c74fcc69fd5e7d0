// The Screen Recording permission set by hand.
#pragma once

#include "platform/screen_capture_permission.h"

namespace quillet {

class FakeScreenCapturePermission final : public ScreenCapturePermission {
public:
    explicit FakeScreenCapturePermission(ScreenRecordingStatus status = ScreenRecordingStatus::allowed) : value(status) {}
    ScreenRecordingStatus status() const override
    {
        ++reads;
        return value;
    }

    ScreenRecordingStatus value;
    mutable int reads = 0;
};

} // namespace quillet
