// Whether a video seems to play: sound goes out of the default output and
// another program keeps the display awake. Both answers come from state that
// the system's change reports keep current, so asking never waits: the
// display question is read again whenever the output starts running and
// after every ask, for the next one.
#pragma once

#include <memory>

#include "platform/display_inhibitors.h"
#include "platform/sound_output.h"
#include "platform/video_reading.h"

namespace quillet {

class SystemVideo final : public VideoReading {
public:
    // Either may be empty: no sound, no display inhibitor.
    SystemVideo(std::shared_ptr<SoundOutput> output, std::shared_ptr<DisplayInhibitors> inhibitors);
    ~SystemVideo() override;

    bool defaultOutputIsRunning() const override;
    bool isVideoPlaying() const override;

private:
    std::shared_ptr<SoundOutput> output_;
    std::shared_ptr<DisplayInhibitors> inhibitors_;
};

} // namespace quillet
