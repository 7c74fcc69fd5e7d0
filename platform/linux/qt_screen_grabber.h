// Screen stills through the toolkit's grab of the root window, cut to each
// screen. A root grab shows every mapped window; the photographer hides our
// own floating windows before it asks.
#pragma once

#include "platform/screen_grabber.h"

namespace quillet {

class QtScreenGrabber final : public ScreenGrabber {
public:
    Expected<std::vector<std::uint32_t>, ScreenListError> listDisplays() override;
    QImage grab(std::uint32_t displayID) override;
};

} // namespace quillet
