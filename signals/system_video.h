// Whether another program keeps the display awake to play a video.
#pragma once

namespace quillet {

class SystemVideo {
public:
    // Stateless. No reader of display-sleep inhibitors yet: no video.
    bool isPlaying() const;
};

} // namespace quillet
