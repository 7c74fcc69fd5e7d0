// The Screen Recording permission set by hand.
#pragma once

#include "core/screen_recording_status.h"
#include "platform/screen_capture_permission.h"

namespace quillet {

class FakeScreenCapturePermission final : public ScreenCapturePermission {
public:
    explicit FakeScreenCapturePermission(bool allowed = true) : allowed(allowed) {}
    // Capture works only in `allowed`; the other states come from the ask flag.
    explicit FakeScreenCapturePermission(ScreenRecordingStatus status) : allowed(status == ScreenRecordingStatus::allowed) {}

    bool preflight() const override
    {
        ++reads;
        return allowed;
    }
    bool request() override
    {
        ++requests;
        if (grantsOnRequest)
            allowed = true;
        return answer;
    }

    bool allowed;
    // What a request answers, and whether it turns capture on at once.
    bool answer = false;
    bool grantsOnRequest = false;
    mutable int reads = 0;
    int requests = 0;
};

} // namespace quillet
