// Whether a video seems to be playing: sound going out and another program
// keeping the display awake. Main thread only; answers from cached state.
#pragma once

namespace quillet {

class VideoReading {
public:
    virtual ~VideoReading() = default;
    // The default sound output is running (asked first).
    virtual bool defaultOutputIsRunning() const = 0;
    // Another process keeps the display awake (asked only when the output runs).
    virtual bool isVideoPlaying() const = 0;
};

} // namespace quillet
