// Video state set by hand; counts the questions asked.
#pragma once

#include "platform/video_reading.h"

namespace quillet {

class FakeVideoReading final : public VideoReading {
public:
    bool defaultOutputIsRunning() const override;
    bool isVideoPlaying() const override;

    bool outputRunning = false;
    bool videoPlaying = false;
    mutable int outputQuestions = 0;
    mutable int videoQuestions = 0;
};

} // namespace quillet
