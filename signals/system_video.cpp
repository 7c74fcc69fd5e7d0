#include "signals/system_video.h"

namespace quillet {

SystemVideo::SystemVideo(std::shared_ptr<SoundOutput> output, std::shared_ptr<DisplayInhibitors> inhibitors)
    : output_(std::move(output))
    , inhibitors_(std::move(inhibitors))
{
    if (!output_ || !inhibitors_)
        return;
    // Sound starting is when a video may have started: have the answer ready
    // before it is asked.
    std::weak_ptr<DisplayInhibitors> weak = inhibitors_;
    output_->setOnOutputChange([weak](bool running) {
        if (auto inhibitors = weak.lock(); inhibitors && running)
            inhibitors->reread();
    });
}

SystemVideo::~SystemVideo()
{
    if (output_)
        output_->setOnOutputChange(nullptr);
}

bool SystemVideo::defaultOutputIsRunning() const { return output_ && output_->defaultOutputIsRunning(); }

bool SystemVideo::isVideoPlaying() const
{
    if (!inhibitors_)
        return false;
    const bool playing = inhibitors_->othersKeepDisplayAwake();
    inhibitors_->reread();
    return playing;
}

} // namespace quillet
