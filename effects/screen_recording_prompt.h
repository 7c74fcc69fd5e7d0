// The explainer that asks for the Screen Recording permission on behalf of
// one effect. No window of its own yet: it keeps what it would show.
#pragma once

#include <optional>

#include "core/screen_effect.h"
#include "effects/screen_recording_access.h"

namespace quillet {

class ScreenRecordingPrompt {
public:
    explicit ScreenRecordingPrompt(ScreenRecordingAccess& access) : access_(access) {}

    // Sets the subject, reads the permission again and brings the explainer up.
    void show(ScreenEffect effect, bool fromTryIt, bool activate);

    const std::optional<ScreenEffect>& subject() const { return subject_; }
    bool fromTryIt() const { return fromTryIt_; }
    bool isVisible() const { return visible_; }

private:
    ScreenRecordingAccess& access_;
    std::optional<ScreenEffect> subject_;
    bool fromTryIt_ = false;
    bool visible_ = false;
};

} // namespace quillet
